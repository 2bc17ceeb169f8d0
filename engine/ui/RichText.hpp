#pragma once
// Rich-text markup of UI texts: <color=#RRGGBBAA> (or #RRGGBB, #RGB, a few
// names) up to </color>, nestable. <b>, <i> and <size=N> are understood and
// dropped so they never show as text. Anything else in angle brackets is text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

/// One character of a text once its tags are taken out.
struct RichChar {
    char32_t codepoint = 0;
    int sourceByte = 0;          ///< byte offset in the UTF-8 source, tags included
    int sourceIndex = 0;         ///< code point index in the source, tags included
    int plainIndex = 0;          ///< code point index in the tag-stripped text
    std::optional<Color> color;  ///< the innermost colour tag around it
};

/// The characters of a text; with richText false every character is literal.
std::vector<RichChar> parseRichText(std::string_view text, bool richText = true);
/// The text without its tags (UTF-8).
std::string stripRichText(std::string_view text);
/// "#RRGGBBAA", "#RRGGBB", "#RGB", "#RGBA" or a basic colour name.
std::optional<Color> parseHtmlColor(std::string_view value);

}  // namespace engine
