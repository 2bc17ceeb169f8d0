// The language manager (tables, fonts, the key template), the scene translator,
// the overseas picture switch and the text file helpers.

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "core/BuildSettingsLoader.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/RectTransform.hpp"
#include "menus/GameCommonController.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/OverseasSwitchImage.hpp"
#include "menus/TextFileUtils.hpp"

namespace menus_test {
namespace {

using engine::SystemLanguage;

// Binary mode keeps the byte-order mark and line ends exactly as written, which the tests below
// check. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using LanguageTest = MenuTest;

// Loads two languages in a row and checks the font after the second. Japanese and Traditional
// Chinese share a font, so the loaded object is kept. German has no language file but still gets
// the font that English uses.
TEST_F(LanguageTest, EachLanguageGetsItsFont) {
    struct Case {
        const char* name;
        SystemLanguage first, second;
        const char* font;
        bool sameFont;  // the second load keeps the first one's font object
    };
    const Case cases[] = {
        {"Korean after Japanese", SystemLanguage::Japanese, SystemLanguage::Korean, "Fonts/AppleGothic SDF",
         false},
        {"Traditional Chinese after Japanese", SystemLanguage::Japanese, SystemLanguage::ChineseTraditional,
         "Fonts/HeiLight SDF", true},
        {"English after Korean", SystemLanguage::Korean, SystemLanguage::English, "Fonts/MFYueHei-Light SDF",
         false},
        {"a language without a file", SystemLanguage::Korean, SystemLanguage::German,
         "Fonts/MFYueHei-Light SDF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a manager with no font loaded, or the language of the row before would
        // decide what the first load does.
        LanguageManager::resetForTests();
        LanguageManager& lang = LanguageManager::inst();
        lang.LoadLanguage(c.first);
        ASSERT_TRUE(lang.currentFont);
        // Only the address is kept, for comparison. It is not read through after the second load,
        // which may replace the font.
        const engine::Font* before = lang.currentFont.get();
        lang.LoadLanguage(c.second);
        EXPECT_EQ(lang.currentFontName, c.font);
        ASSERT_TRUE(lang.currentFont);
        EXPECT_EQ(lang.currentFont.get() == before, c.sameFont);
        EXPECT_EQ(lang.currentLanguage, c.second);
    }
}

// The manager already reports English before anything is loaded, so a plain check for the same
// language would skip the first load and leave the table empty.
TEST_F(LanguageTest, TheFirstLoadReadsEvenEnglishAndASecondLoadReadsNothing) {
    LanguageManager& lang = LanguageManager::inst();
    ASSERT_EQ(lang.currentLanguage, SystemLanguage::English);
    lang.LoadLanguage(SystemLanguage::English);
    EXPECT_EQ(lang.GetValue("找到出口"), "Find the way out");
    // An entry that is in no file: it survives only if the second load leaves the table alone.
    lang.languageDict["marker"] = "kept";
    lang.LoadLanguage(SystemLanguage::English);
    EXPECT_EQ(lang.GetValue("marker"), "kept") << "the table was read again";
}

TEST_F(LanguageTest, AMissingFileWarnsAndLeavesEveryTextAsItsKey) {
    LanguageManager& lang = LanguageManager::inst();
    // Fills the table first, so that the empty table below proves the failed load cleared the old
    // texts.
    lang.LoadLanguage(SystemLanguage::English);
    lang.LoadLanguage(SystemLanguage::Afrikaans);
    EXPECT_TRUE(logs.contains("Afrikaans not exit! "));
    EXPECT_TRUE(lang.languageDict.empty());
    EXPECT_EQ(lang.GetValue("找到出口"), "找到出口");
}

// Covers translated texts, a line break inside a key, and the cases where the key itself is shown:
// the source language and an unknown text.
TEST_F(LanguageTest, LookUps) {
    struct Case {
        const char* name;
        SystemLanguage language;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"English title", SystemLanguage::English, "迷宫", "The Maze"},
        {"two-line title keeps its line break", SystemLanguage::Japanese, "花朵为何沉睡\n池塘为何躁动不安",
         "花はなぜ眠るのか\n池はなぜざわめくのか"},
        {"Korean", SystemLanguage::Korean, "按任意键开始", "아무 키나 눌러 시작하세요"},
        {"traditional", SystemLanguage::ChineseTraditional, "找到小鱼", "找到小魚"},
        {"source language shows the key", SystemLanguage::ChineseSimplified, "找到小鱼", "找到小鱼"},
        {"unknown key", SystemLanguage::English, "没有这句", "没有这句"},
        {"empty text", SystemLanguage::English, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageManager::inst().LoadLanguage(c.language);
        EXPECT_EQ(LanguageManager::inst().GetValue(c.key), c.value);
    }
    EXPECT_FALSE(logs.contains("not exit!")) << "every offered language has a file";
    // Looked-up keys are collected here for the template. The last row looked up an empty text,
    // which must not be among them.
    for (const auto& [key, value] : LanguageManager::inst().langTotal) EXPECT_FALSE(key.empty());
}

TEST_F(LanguageTest, EveryShippedLanguageFileCoversTheSameKeysWithItsOwnPlaceholders) {
    LanguageManager& lang = LanguageManager::inst();
    lang.LoadLanguage(SystemLanguage::English);
    // A copy, because each load in the loop below replaces the manager's table.
    auto english = lang.languageDict;
    ASSERT_FALSE(english.empty());
    // Counts closing colour tags, so a text with two coloured parts gives 2. A translation that
    // lost one would show its text differently from the source.
    auto placeholders = [](const std::string& s) {
        int n = 0;
        for (size_t at = s.find("</color>"); at != std::string::npos; at = s.find("</color>", at + 1)) ++n;
        return n;
    };
    for (SystemLanguage l :
         {SystemLanguage::ChineseTraditional, SystemLanguage::Korean, SystemLanguage::Japanese}) {
        SCOPED_TRACE(std::string(engine::systemLanguageName(l)));
        lang.LoadLanguage(l);
        // Equal sizes, together with every English key being found below, mean that the two key
        // sets are the same.
        EXPECT_EQ(lang.languageDict.size(), english.size());
        for (const auto& [key, value] : english) {
            auto it = lang.languageDict.find(key);
            ASSERT_NE(it, lang.languageDict.end()) << key;
            EXPECT_FALSE(it->second.empty()) << key;
            // The key is the source text itself, so the translation is measured against it and not
            // against the English wording.
            EXPECT_EQ(placeholders(it->second), placeholders(key)) << key;
        }
    }
}

TEST_F(LanguageTest, TheKeyTemplateListsEveryKeyOnceInLookUpOrder) {
    LanguageManager& lang = LanguageManager::inst();
    lang.GetValue("A");
    // Holds quotes and a backslash followed by the letter n, not a line break, so the key comes
    // back unchanged only if the writer escapes both.
    lang.GetValue("say \"hi\"\\n");
    lang.GetValue("A");
    lang.GetValue("");
    // Collecting stops here, so "C" is looked up but must not reach the template.
    Const::collectLanguages = false;
    lang.GetValue("C");
    lang.SaveLanguageTotal();
    std::string text = readFile(dataDir_ / "Lang" / "langTotal.txt");
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "the template keeps its byte-order mark";
    // The three mark bytes are cut off before parsing. The ordered type keeps the keys in file
    // order, where the plain one would sort them. With exceptions off, bad text gives a value that
    // fails the object check.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text.substr(3), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << text;
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items()) {
        keys.push_back(key);
        EXPECT_EQ(value, "");
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "say \"hi\"\\n"}));
}

TEST_F(LanguageTest, AnUnwritableTemplateIsLoggedAndTheGameGoesOn) {
    // A plain file takes the folder's name, so the folder cannot be created and the save has to
    // fail.
    std::ofstream(dataDir_ / "Lang") << "a file where the folder should be";
    LanguageManager::inst().GetValue("A");
    LanguageManager::inst().SaveLanguageTotal();
    EXPECT_TRUE(logs.contains("SaveLanguageTotal"));
}

TEST_F(LanguageTest, ConstReachesTheManagerThroughItsHooks) {
    // Stops the test if a hook is not set, since both are called right after.
    ASSERT_TRUE(Const::loadLanguage);
    ASSERT_TRUE(Const::textLookup);
    Const::loadLanguage(SystemLanguage::Korean);
    EXPECT_EQ(Const::textLookup("迷宫"), "미로");
    EXPECT_EQ(LanguageManager::inst().currentFontName, "Fonts/AppleGothic SDF");
}

TEST_F(LanguageTest, TheSceneControllerTranslatesItsOwnSceneOnly) {
    // The scene controller takes its language from the save, so this must be set before it starts.
    GameSaveData::current.currentLangId = SystemLanguage::English;
    auto text = [](Object& o, const char* s) -> engine::ui::Text& {
        auto& t = o.AddComponent<engine::ui::Text>();
        t.text = s;
        return t;
    };
    Object* subtitle = Object::create("Subtitle", &scene());
    auto& rect = subtitle->AddComponent<engine::ui::RectTransform>();
    rect.sizeDelta = {800, 50};
    auto& subtitleText = text(*subtitle, "找到出口");
    Object* hidden = Object::create("Hidden", &scene());
    auto& hiddenText = text(*hidden, "非常棒！");
    hidden->SetActive(false);
    // A text in a second scene, which must keep both its key and its empty font.
    engine::Scene* other = engine::SceneManager::CreateScene("Other");
    auto& otherText = text(*Object::create("Elsewhere", other), "迷宫");

    // Added last, so that all the texts, the inactive one included, exist when it translates the
    // scene.
    Object::create("GameCommon", &scene())->AddComponent<GameCommonController>();
    frames(1);
    EXPECT_EQ(subtitleText.text, "Find the way out");
    // The subtitle grows from height 50 to 160 while its width of 800 stays.
    EXPECT_FLOAT_EQ(rect.rect().height, 160);
    EXPECT_FLOAT_EQ(rect.rect().width, 800);
    EXPECT_EQ(hiddenText.text, "Wonderful!");
    EXPECT_EQ(hiddenText.font, LanguageManager::inst().currentFont);
    EXPECT_EQ(otherText.text, "迷宫");
    EXPECT_FALSE(otherText.font);
}

TEST_F(LanguageTest, OverseasBuildsSwapThePicture) {
    auto picture = engine::Sprite::load("sprites/icons/key_c.svg");
    // Without a picture, an unset sprite would compare equal to it and the results would mean
    // nothing.
    ASSERT_TRUE(picture);
    for (bool overseas : {false, true}) {
        SCOPED_TRACE(overseas ? "overseas" : "home");
        BuildSettingsLoader::LoadedSettings.overseasVersion = overseas;
        Object* o = Object::create("Logo", &scene());
        // Kept inactive until the overseas picture is assigned, because the switch happens when
        // the component starts.
        o->SetActive(false);
        auto& renderer = o->AddComponent<engine::SpriteRenderer>();
        o->AddComponent<OverseasSwitchImage>().OverseasSprite = picture;
        o->SetActive(true);
        frames(1);
        EXPECT_EQ(renderer.sprite == picture, overseas);
    }
    // The setting is static, so it is put back for the tests that follow.
    BuildSettingsLoader::LoadedSettings.overseasVersion = false;
}

using TextFileTest = MenuTest;

TEST_F(TextFileTest, ReadsTheNamedFileOrTheOneWithTxt) {
    std::ofstream(dataDir_ / "plain") << "plain text";
    std::ofstream(dataDir_ / "notes.txt") << "notes";
    struct Case {
        const char* name;
        std::string file;
        // No value stands for a missing file, which keeps it apart from a file that is there but
        // empty.
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"own name", "plain", "plain text"},
        {"with .txt", "notes", "notes"},
        {"missing", "missing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextFileUtils::ReadTextFile((dataDir_ / c.file).string()), c.text);
    }
    // The message names the path as it was asked for, without the added .txt.
    EXPECT_TRUE(logs.contains("Could not find file '" + (dataDir_ / "missing").string() + "'."));
}

TEST_F(TextFileTest, WritesTheTextWithALineEndAndNoByteOrderMark) {
    fs::path p = dataDir_ / "out.txt";
    // The old content is longer than the new, so a write that did not truncate the file would
    // leave its tail behind.
    std::ofstream(p) << "old content that is longer";
    TextFileUtils::WriteTextFile(p.string(), "新的");
    // Comparing the whole file shows at once that nothing comes before the text and that exactly
    // one line end follows it.
    EXPECT_EQ(readFile(p), "新的\n");
}

}  // namespace
}  // namespace menus_test
