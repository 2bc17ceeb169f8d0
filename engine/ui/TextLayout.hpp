#pragma once
// Lays a UI text out in its rect: tags taken out, lines wrapped at spaces
// (anywhere around CJK characters), aligned, and every character given a rect
// so that components can place pictures on characters ("$" button icons).

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Font;

/// Where the block of lines sits in the rect; names as scenes write them.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    int fontSize = 14;      ///< canvas units (pixels at scale factor 1)
    float lineSpacing = 1;  ///< multiple of the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      ///< break lines at the rect's width
    bool richText = true;  ///< read <color> tags
    Color color = Color::white();

    bool operator==(const TextSettings&) const = default;
};

/// One character of the laid-out text (newlines and tags have none).
struct TextChar {
    char32_t codepoint = 0;
    int sourceByte = 0;   ///< byte offset in the UTF-8 source text, tags included
    int sourceIndex = 0;  ///< code point index in the source text, tags included
    int plainIndex = 0;   ///< code point index in the tag-stripped text
    int line = 0;
    /// The character's cell in the text's local space (y up, origin at the
    /// pivot): pen position to pen + advance, descent to ascent.
    Rect rect;
    float baseline = 0;   ///< y of the line's baseline, local space
    Color color;          ///< the tag colour (its alpha times the text's), else the text's colour
    bool tagged = false;  ///< inside a <color> tag
    Color tagColor;       ///< that tag's colour
    int face = -1;        ///< face of the font that draws it; -1 draws a box
};

struct TextLine {
    int first = 0;  ///< index of its first character in TextLayout::chars
    int count = 0;
    float width = 0;     ///< without trailing spaces
    float baseline = 0;  ///< local y
};

struct TextLayout {
    Rect rect;  ///< the rect it was laid out in, local space
    std::vector<TextChar> chars;
    std::vector<TextLine> lines;
    Vec2 preferredSize;  ///< the widest line and the height of all lines
    int fontSize = 0;

    /// The character at a byte offset of the source text; nullptr for a tag, a newline or past the end.
    const TextChar* atSourceByte(int byte) const;
    /// The character at a code point index of the source text (tags count); nullptr when none.
    const TextChar* atSourceIndex(int index) const;
};

/// Lays the text out in `rect` (local space, y up) with the font's metrics at settings.fontSize.
TextLayout layoutText(std::string_view text, Font& font, const TextSettings& settings, Rect rect);
/// Gives every character its colour for a new text colour (layout unchanged).
void recolor(TextLayout& layout, Color textColor);

}  // namespace engine
