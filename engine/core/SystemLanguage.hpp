/*
 * Maps language numbers to names and back, in constant expressions too. One direction is a
 * bounds-checked index into the name table, the other a linear search through it. The table is
 * indexed by the enum's value, so the enum, the count and the table have to change together.
 */
#pragma once
// The engine's language numbering. Save files store these numbers, so the
// values are fixed for good.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// One more than the highest value, Unknown = 42, so the range check and the search both reach
// Unknown.
inline constexpr int kSystemLanguageCount = 43;

// Position is the number: entry 10 is "English" because English = 10. One name too few still
// compiles and leaves an empty last entry.
inline constexpr std::array<std::string_view, kSystemLanguageCount> kSystemLanguageNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

/// The language's name as the engine spells it ("English"); "Unknown" outside the range.
constexpr std::string_view systemLanguageName(SystemLanguage lang) {
    // A cast number such as -1 or 43 fails the range test; the sign is tested before the cast to
    // size_t, which would turn -1 into a huge index.
    auto i = static_cast<int32_t>(lang);
    return i >= 0 && i < kSystemLanguageCount ? kSystemLanguageNames[static_cast<size_t>(i)] : "Unknown";
}

/// The language of a name, compared exactly; none for an unknown name.
constexpr std::optional<SystemLanguage> systemLanguageFromName(std::string_view name) {
    // "Unknown" is in the table too, so it yields SystemLanguage::Unknown, not an empty result;
    // "english" yields none.
    for (int i = 0; i < kSystemLanguageCount; ++i)
        if (kSystemLanguageNames[static_cast<size_t>(i)] == name) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

}  // namespace engine
