/*
 * Holds one language's table and font at a time. LoadLanguage replaces both, GetValue reads the
 * table and, while collecting is on, records the keys asked for, and SaveLanguageTotal writes
 * those keys out as a template. A missing or malformed language file only logs a warning, and
 * texts then appear as their keys.
 */
#include "menus/LanguageManager.hpp"

#include <exception>
#include <nlohmann/json.hpp>

#include "core/Const.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/ui/Font.hpp"

using engine::SystemLanguage;

namespace {
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";
}

LanguageManager& LanguageManager::inst() {
    if (!_instance) _instance = new LanguageManager();
    return *_instance;
}

// References obtained from inst() earlier are dangling after this.
void LanguageManager::resetForTests() {
    delete _instance;
    _instance = nullptr;
}

std::string LanguageManager::fontFor(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Japanese:
        case SystemLanguage::ChineseTraditional:
            return "Fonts/HeiLight SDF";
        case SystemLanguage::Korean:
            return "Fonts/AppleGothic SDF";
        default:
            return "Fonts/MFYueHei-Light SDF";
    }
}

void LanguageManager::LoadLanguage(SystemLanguage language) {
    // currentLanguage starts as English before anything is loaded; the font check lets that first
    // English load through.
    if (language == currentLanguage && currentFont) return;
    languageDict.clear();
    std::string name(engine::systemLanguageName(language));
    auto file = engine::assets().resource<engine::TextAsset>(languagePath + name);
    if (!file) {
        engine::log::warning(name + " not exit! ");
    } else {
        // Parsing with exceptions off yields a discarded value on bad JSON, which the object test
        // below also catches.
        nlohmann::json doc = nlohmann::json::parse(file->text, nullptr, false);
        if (!doc.is_object()) {
            engine::log::warning(languagePath + name +
                                 ": a language file is one JSON object of key and text");
        } else {
            // A value that is not a string is kept as its JSON text, so the number 3 becomes "3".
            for (const auto& [key, value] : doc.items())
                languageDict[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }

    std::string fontName = fontFor(language);
    // Languages can share a font: going from Japanese to Traditional Chinese keeps the loaded one.
    if (fontName != currentFontName) {
        currentFont.reset();
        std::string error;
        currentFont = engine::assets().load<engine::Font>(fontName, error);
        if (!currentFont) engine::log::warning("font " + fontName + ": " + error);
        currentFontName = fontName;
    }
    currentLanguage = language;
}

std::string LanguageManager::GetValue(const std::string& key) {
    if (Const::collectLanguages && !key.empty()) {
        try {
            // The stored index is the slot the new key is about to take in langTotal, so the third
            // distinct key gets 2. Entries must not be removed or reordered there, or these
            // indexes go stale.
            auto [it, inserted] = totalIndex_.try_emplace(key, langTotal.size());
            if (inserted)
                langTotal.emplace_back(key, std::string());
            else
                langTotal[it->second].second.clear();
        } catch (const std::exception&) {
            // Collecting keys is a translator's aid; a lookup never fails because of it.
        }
    }
    auto it = languageDict.find(key);
    return it != languageDict.end() ? it->second : key;
}

std::string LanguageManager::languageTotalText() const {
    // Translators paste this back into a language file, so it must parse: the library escapes the keys.
    // An ordered object keeps the keys in the order they were first looked up.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : langTotal) doc[key] = value;
    // Non-ASCII characters stay readable instead of being escaped, and invalid UTF-8 is replaced
    // rather than making dump throw.
    return kUtf8Bom + doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string LanguageManager::languageTotalPath() {
    return (engine::Paths::persistentDataPath() / "Lang" / "langTotal.txt").string();
}

void LanguageManager::SaveLanguageTotal() {
    std::filesystem::path path = languageTotalPath();
    std::string error;
    std::error_code ec;
    // A folder that already exists is not an error, so repeated saves pass through here.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        engine::log::info("SaveLanguageTotal: " + path.parent_path().string() + ": " + ec.message());
        return;
    }
    if (!engine::files::writeAtomic(path, languageTotalText(), &error))
        engine::log::info("SaveLanguageTotal: " + error);
}
