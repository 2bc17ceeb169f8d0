#pragma once
// The translation table of the current language and the font that suits it.
// Texts are looked up by their source text (Simplified Chinese); a key without a
// translation is shown as it is. While looking up it collects every key, so a
// template for translators can be written out (SaveLanguageTotal).
// Language files are resources "Languages/<name>": one JSON object, key -> text.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/SystemLanguage.hpp"

namespace engine {
class Font;
}

class LanguageManager {
public:
    std::map<std::string, std::string> languageDict;
    /// Every key looked up so far, in first-lookup order (values stay empty).
    std::vector<std::pair<std::string, std::string>> langTotal;
    engine::SystemLanguage currentLanguage = engine::SystemLanguage::English;
    std::shared_ptr<engine::Font> currentFont;
    std::string currentFontName;
    std::string languagePath = "Languages/";

    /// The one instance, made on first use; it lives for the whole run.
    static LanguageManager& inst();
    /// Drops the instance so the next inst() starts empty (tests).
    static void resetForTests();

    /// Loads the table and font of a language; nothing when it is already loaded.
    void LoadLanguage(engine::SystemLanguage language);
    /// The translation of key, or key itself.
    std::string GetValue(const std::string& key);
    /// Writes the key template to <persistent data>/Lang/langTotal.txt.
    void SaveLanguageTotal();

    /// The font resource a language's texts use.
    static std::string fontFor(engine::SystemLanguage language);
    /// The key template text: a UTF-8 byte-order mark, "{", one `"key":"",` line per key, "}".
    std::string languageTotalText() const;
    /// Where SaveLanguageTotal writes.
    static std::string languageTotalPath();

private:
    LanguageManager() = default;
    static inline LanguageManager* _instance = nullptr;
    std::unordered_map<std::string, size_t> totalIndex_;
};
