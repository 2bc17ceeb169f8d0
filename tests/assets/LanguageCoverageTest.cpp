// Every text a player reads is written in Simplified Chinese and is its own translation key. Each
// shipped language file must translate every key of every scene, prefab and text table of the
// code; a missing one shows up in the game as untranslated Chinese.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "fish/ChaseStoryController.hpp"
#include "level/CameraAction.hpp"
#include "level/LevelPart.hpp"
#include "level/TutorialGuidePart.hpp"
#include "menus/MenuLevelController.hpp"
#include "menus/MenuOptionsPages.hpp"
#include "menus/MenuSkinController.hpp"
#include "puzzles/PairPuzzleController.hpp"
#include "puzzles/TalkPuzzleController.hpp"
#include "puzzles/TreePuzzleController.hpp"
#include "services/AchievementToast.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// These names double as the file names under resources/Languages, and both translation tests loop
// over them. Simplified Chinese is absent because the keys are already written in it.
const std::vector<std::string> kShippedLanguages = {"ChineseTraditional", "English", "Korean", "Japanese"};

/// Numbers, punctuation, the game's name and other Latin text stay as they are in every language.
bool needsTranslation(const std::string& key) {
    // The step is taken at the bottom of the loop, because a UTF-8 character spans one to four
    // bytes and its first byte tells how many.
    for (size_t i = 0; i < key.size();) {
        auto byte = static_cast<unsigned char>(key[i]);
        int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // The masks strip the length bits of the first byte. For 花 (E8 8A B1) the length is 3 and
        // 0xE8 & 0x0F leaves 8; the two following bytes add six bits each, giving 0x20A and then
        // 0x82B1, which lies in the main Han range.
        char32_t cp = length == 1   ? byte
                      : length == 2 ? byte & 0x1F
                      : length == 3 ? byte & 0x0F
                                    : byte & 0x07;
        // The check against key.size() keeps a character cut off at the end of the string from
        // being read past it.
        for (int k = 1; k < length && i + k < key.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(key[i + k]) & 0x3F);
        // Only Han blocks count. Chinese punctuation such as … (U+2026) and ！ (U+FF01) lies
        // outside them, so a text made of nothing else needs no translation.
        bool han = (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
                   (cp >= 0xF900 && cp <= 0xFAFF);
        // One Han character settles it, so a key that mixes Chinese with tags, digits or Latin
        // letters still has to be translated.
        if (han) return true;
        i += static_cast<size_t>(length);
    }
    return false;
}

/// A component type whose "text" the player sees: Text and everything built on it.
bool isTextType(const std::string& typeName) {
    // Climbs from the named type through its bases, so TextWithIcon is accepted because Text is
    // among its ancestors. A lookup that yields null skips the loop and the type counts as not
    // shown.
    for (const engine::TypeInfo* t = engine::types().find(typeName); t; t = t->base)
        if (t->type == std::type_index(typeid(engine::ui::Text))) return true;
    return false;
}

// A step may name its action or give the enum's number, and both spellings have to be recognised
// or subtitles would go unchecked. Any other kind of JSON value is simply no subtitle step.
bool isSubtitleStep(const json& actionType) {
    if (actionType.is_string()) return actionType.get<std::string>() == "SetSubtitle";
    return actionType.is_number_integer() &&
           actionType.get<int64_t>() == static_cast<int64_t>(CameraActionType::SetSubtitle);
}

/// Keys with the first place each was found, in a readable order.
using KeyMap = std::map<std::string, std::string>;

// A value that is not a string is ignored. emplace leaves an existing entry alone, so a text used
// in several places keeps the place that was gathered first.
void addKey(KeyMap& keys, const json& text, const std::string& where) {
    if (text.is_string()) keys.emplace(text.get<std::string>(), where);
}

/// The shown texts of a scene or prefab document: Text components, Text fields overridden on a
/// prefab instance, and the keys of the camera scripts' subtitle steps.
void gatherFromData(const json& node, const std::string& where, KeyMap& keys) {
    if (node.is_array()) {
        for (const json& child : node) gatherFromData(child, where, keys);
        return;
    }
    if (!node.is_object()) return;
    // Members are looked up with find throughout, since most nodes lack them and operator[] on a
    // const json must not be used with a missing key.
    auto type = node.find("type");
    if (type != node.end() && type->is_string() && isTextType(type->get<std::string>())) {
        // A component holds its text directly, while a prefab override holds it one level down in
        // "fields". Both carry the type beside it, so one type check serves the two forms.
        if (auto text = node.find("text"); text != node.end()) addKey(keys, *text, where);
        if (auto fields = node.find("fields"); fields != node.end() && fields->is_object())
            if (auto text = fields->find("text"); text != fields->end()) addKey(keys, *text, where);
    }
    // Steps have no component type, so they are tested apart from the block above. The first
    // parameter is the subtitle's key; a step with an empty list adds nothing.
    if (auto step = node.find("actionType"); step != node.end() && isSubtitleStep(*step))
        if (auto parameters = node.find("parameters");
            parameters != node.end() && parameters->is_array() && !parameters->empty())
            addKey(keys, parameters->front(), where + " (camera script)");
    // Every member is searched, including those of nodes that already gave a text, because
    // components and steps can sit at any depth. Strings, numbers and null end the recursion at
    // the object check.
    for (const auto& [name, child] : node.items()) gatherFromData(child, where, keys);
}

// A file that cannot be opened comes back as an empty string, which the callers' json::parse then
// marks as discarded instead of throwing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every scene and prefab (prefabs also live under resources/, told apart by their "object").
KeyMap gatherFromAssets() {
    KeyMap keys;
    const fs::path root = engine::assets().root();
    for (const char* folder : {"scenes", "prefabs", "resources"}) {
        // The directory iterator throws on a folder that does not exist, so an absent one is
        // passed over here.
        if (!fs::exists(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::string rel = fs::relative(e.path(), root).generic_string();
            // Language files hold the translations themselves, not places where a text is shown.
            // generic_string above guarantees forward slashes, which this prefix relies on.
            if (rel.starts_with("resources/Languages/")) continue;
            // The last argument turns off exceptions: a broken file yields a discarded value, is
            // reported by name, and the remaining files are still gathered.
            json doc = json::parse(readFile(e.path()), nullptr, false);
            if (doc.is_discarded()) {
                ADD_FAILURE() << rel << " is not JSON";
                continue;
            }
            if (std::string(folder) == "resources" && !doc.contains("object")) continue;
            gatherFromData(doc, rel, keys);
        }
    }
    return keys;
}

// Texts set from code appear in no asset, so each class hands out its own list. A class that gains
// player-visible texts must be added here, or its missing translations go unnoticed.
KeyMap gatherFromCode() {
    KeyMap keys;
    for (const auto& [level, title] : Const::GameStoryText)
        keys.emplace(title, "Const::GameStoryText[" + std::to_string(level) + "]");
    for (const std::string& text : LevelPart::texts()) keys.emplace(text, "LevelPart::texts()");
    for (const std::string& text : TutorialGuidePart::guideTexts())
        keys.emplace(text, "TutorialGuidePart::guideTexts()");
    for (const std::string& text : TreePuzzleController::texts())
        keys.emplace(text, "TreePuzzleController::texts()");
    for (const std::string& text : PairPuzzleController::texts())
        keys.emplace(text, "PairPuzzleController::texts()");
    // The lines depend on both the level and the speaker flag, so levels 0 to 8 are asked for with
    // each value of it. Lines shared between them collapse into one key.
    for (int32_t level = 0; level < 9; ++level)
        for (bool toad : {true, false})
            for (const std::string& text : TalkPuzzleController::linesFor(level, toad))
                keys.emplace(text, "TalkPuzzleController::linesFor(" + std::to_string(level) + ")");
    for (const std::string& text : AchievementToast::texts()) keys.emplace(text, "AchievementToast::texts()");
    for (const std::string& text : ChaseStoryController::texts())
        keys.emplace(text, "ChaseStoryController::texts()");
    for (const std::string& text : MenuOptionsPages::texts()) keys.emplace(text, "MenuOptionsPages::texts()");
    for (const std::string& text : MenuSkinController::texts())
        keys.emplace(text, "MenuSkinController::texts()");
    for (const std::string& text : MenuLevelController::texts())
        keys.emplace(text, "MenuLevelController::texts()");
    return keys;
}

/// The rich-text tags and the "$" marks where TextWithIcon draws a button, in order.
std::vector<std::string> markup(const std::string& text) {
    std::vector<std::string> out;
    // Going byte by byte is fine even in Chinese text, as '$', '<' and '>' never occur inside a
    // multi-byte UTF-8 character.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$') {
            out.emplace_back("$");
        } else if (text[i] == '<') {
            size_t end = text.find('>', i);
            // A '<' that is never closed ends the scan, so marks after it are not listed.
            if (end == std::string::npos) break;
            out.push_back(text.substr(i, end - i + 1));
            // Jumping to the '>' keeps a '$' inside a tag from being counted as a button mark.
            // "<color=#00000000>$</color>" therefore gives three entries: the opening tag, "$" and
            // the closing tag.
            i = end;
        }
    }
    return out;
}

class LanguageCoverageTest : public ::testing::Test {
protected:
    // Runs once for all the tests here. Assets must be located before root() is used, and the
    // types registered before isTextType can look a component name up.
    static void SetUpTestSuite() {
        engine::Paths::init((fs::temp_directory_path() / ("rb-lang-" + std::to_string(::getpid()))).string());
        engine::assets().locate("", "");
        app::registerAll();
    }

    // A missing file gives null and malformed JSON gives a discarded value. Neither is an object,
    // so callers need only the one is_object() check.
    static json languageFile(const std::string& language) {
        fs::path path = engine::assets().root() / "resources" / "Languages" / (language + ".json");
        if (!fs::exists(path)) return nullptr;
        return json::parse(readFile(path), nullptr, false);
    }
};

TEST_F(LanguageCoverageTest, GathersEveryKindOfShownText) {
    // Each form that gatherFromData knows appears here, including a subtitle step given by number.
    // The LogMessage text and the MoveZoom parameters must stay out of the result.
    const json scene = json::parse(R"({
        "objects": [
            {"name": "Title", "components": [{"type": "Text", "text": "六朵花"}]},
            {"name": "Hint", "components": [{"type": "TextWithIcon", "text": "按任意键开始"}]},
            {"name": "Dev", "components": [{"type": "LogMessage", "text": "不是给玩家看的"}]},
            {"prefab": "prefabs/ui/confirm_dialog.json",
             "overrides": [{"path": "Question", "type": "Text", "fields": {"text": "确定要返回主菜单吗？"}}]},
            {"name": "Part", "components": [{"type": "LevelPart", "cameraAction": [
                {"actionType": "SetSubtitle", "parameters": ["找到出口"]},
                {"actionType": 7, "parameters": ["找到小鱼"]},
                {"actionType": "MoveZoom", "parameters": ["#shouhu1", "2", "0"]}]}]}
        ]})");
    KeyMap keys;
    gatherFromData(scene, "fixture", keys);
    std::set<std::string> found;
    for (const auto& [key, where] : keys) found.insert(key);
    EXPECT_EQ(found, (std::set<std::string>{"六朵花", "按任意键开始", "确定要返回主菜单吗？", "找到出口",
                                            "找到小鱼"}));

    for (const auto& [text, expected] :
         std::vector<std::pair<std::string, bool>>{{"花与鱼", true},
                                                   {"Riverbloom", false},
                                                   {"42%", false},
                                                   {"", false},
                                                   {"……！", false},
                                                   {"按下  <color=#00000000>$</color>  键", true}}) {
        EXPECT_EQ(needsTranslation(text), expected) << text;
    }
}

TEST_F(LanguageCoverageTest, EveryShownTextIsTranslatedInEachLanguage) {
    KeyMap keys = gatherFromAssets();
    // Asset keys go in first, so a text found in both is reported with its scene or prefab.
    for (const auto& [key, where] : gatherFromCode()) keys.emplace(key, where);
    // Without any keys the loops below would pass while checking nothing.
    ASSERT_FALSE(keys.empty());

    for (const std::string& language : kShippedLanguages) {
        SCOPED_TRACE(language);
        json table = languageFile(language);
        // This stops the whole test, so languages later in the list are not checked until the file
        // exists.
        ASSERT_TRUE(table.is_object())
            << "resources/Languages/" << language << ".json is missing or not an object";
        std::string missing;
        for (const auto& [key, where] : keys) {
            if (!needsTranslation(key)) continue;
            auto value = table.find(key);
            // An empty translation counts as missing too. Misses are collected so that one failure
            // lists them all, and dump() escapes line breaks to keep each key on one line.
            if (value == table.end() || !value->is_string() || value->get<std::string>().empty())
                missing += "\n  " + json(key).dump() + "  (" + where + ")";
        }
        EXPECT_TRUE(missing.empty()) << language << ".json has no translation for:" << missing;
    }
}

// The "$" marks tell TextWithIcon where the button icons go; a translation that loses one shows
// the wrong button or none.
TEST_F(LanguageCoverageTest, TranslationsKeepTheMarkupOfTheirKey) {
    for (const std::string& language : kShippedLanguages) {
        json table = languageFile(language);
        // The test above already fails for an absent or unreadable file, so it is not reported
        // twice.
        if (!table.is_object()) continue;
        for (const auto& [key, value] : table.items()) {
            if (!value.is_string()) continue;
            // The lists are compared in order, so a translation must keep the same tags and marks
            // in the same sequence, not merely the same number. This covers every entry of the
            // file, used by a scene or not.
            EXPECT_EQ(markup(value.get<std::string>()), markup(key)) << language << ": " << key;
        }
    }
}

}  // namespace
