/*
 * Places each character of a text in a rect, in two passes. The first walks the parsed characters
 * with a pen, storing x relative to the line start and closing lines at newlines or where the
 * width runs out. The second needs the finished line count and widths to align the block, and
 * turns those offsets into local coordinates. Colours are filled in last by recolor, which callers
 * can also run alone when only the text colour changes.
 */
#include "engine/ui/TextLayout.hpp"

#include <algorithm>

#include "engine/ui/Font.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Utf8.hpp"

namespace engine {
namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Allows a break after a space but not before one, so spaces stay at the end of the line they
// follow. Wide characters can be separated from their neighbours without a space, except before
// closing punctuation.
bool canBreakBefore(char32_t prev, char32_t c) {
    if (isSpace(c)) return false;
    if (isSpace(prev)) return true;
    return (utf8::isWide(c) || utf8::isWide(prev)) && !utf8::isClosingPunctuation(c);
}

// Both helpers depend on TextAnchor listing three columns per row from the top: LowerCenter is 7,
// which gives column 1 and row 2. Reordering the enum would break alignment.
int column(TextAnchor a) { return static_cast<int>(a) % 3; }
int row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

// Binary search works because characters are appended in source order, so sourceByte and
// sourceIndex both increase through chars.
const TextChar* TextLayout::atSourceByte(int byte) const {
    auto it = std::lower_bound(chars.begin(), chars.end(), byte,
                               [](const TextChar& c, int b) { return c.sourceByte < b; });
    return it != chars.end() && it->sourceByte == byte ? &*it : nullptr;
}

const TextChar* TextLayout::atSourceIndex(int index) const {
    auto it = std::lower_bound(chars.begin(), chars.end(), index,
                               [](const TextChar& c, int i) { return c.sourceIndex < i; });
    return it != chars.end() && it->sourceIndex == index ? &*it : nullptr;
}

TextLayout layoutText(std::string_view text, Font& font, const TextSettings& settings, Rect rect) {
    TextLayout out;
    out.rect = rect;
    out.fontSize = settings.fontSize;
    if (settings.fontSize <= 0) return out;
    const int size = settings.fontSize;
    const float ascent = font.ascent(size);
    const float descent = font.descent(size);
    const float step = font.lineHeight(size) * settings.lineSpacing;
    // Zero means no limit, so a rect of zero width does not wrap even when wrapping is on.
    const float maxWidth = settings.wrap ? rect.width : 0;

    std::vector<RichChar> rich = parseRichText(text, settings.richText);
    out.chars.reserve(rich.size());

    // First pass: x within the line and the line number; lines are closed on
    // "\n" and on wrapping, which moves the tail of a line down whole.
    std::vector<float> x;
    // Runs parallel to out.chars: both get exactly one entry per character, which is what lets one
    // index serve both.
    x.reserve(rich.size());
    int lineStart = 0;
    int lastBreak = -1;
    float pen = 0;
    auto closeLine = [&](int end) {
        TextLine line;
        line.first = lineStart;
        line.count = end - lineStart;
        // Looks back past trailing spaces to find the visible width. An empty line, or one of
        // spaces only, keeps width 0.
        for (int k = end - 1; k >= lineStart; --k) {
            if (!isSpace(out.chars[k].codepoint)) {
                line.width = x[k] + out.chars[k].rect.width;
                break;
            }
        }
        out.lines.push_back(line);
        lineStart = end;
        lastBreak = -1;
    };
    for (std::size_t i = 0; i < rich.size(); ++i) {
        const RichChar& rc = rich[i];
        // Dropping the carriage return makes "\r\n" count as one line break.
        if (rc.codepoint == U'\r') continue;
        if (rc.codepoint == U'\n') {
            closeLine(static_cast<int>(out.chars.size()));
            pen = 0;
            continue;
        }
        const GlyphMetrics& m = font.glyph(rc.codepoint, size);
        int k = static_cast<int>(out.chars.size());
        if (k > lineStart && canBreakBefore(out.chars[k - 1].codepoint, rc.codepoint)) lastBreak = k;
        // Spaces never cause a wrap and may hang over the edge. The test k > lineStart keeps at
        // least one character on each line, so a rect narrower than a glyph still makes progress.
        if (maxWidth > 0 && k > lineStart && !isSpace(rc.codepoint) && pen + m.advance > maxWidth + 0.01f) {
            // Without a usable break the word is split right before this character.
            int at = lastBreak > lineStart ? lastBreak : k;
            // A closing mark that would start the line takes the character before it along.
            if (at == k && utf8::isClosingPunctuation(rc.codepoint) && k - 1 > lineStart) at = k - 1;
            closeLine(at);
            // With advances of 10 and a width of 50, "ab cdef" overflows at e with the pen at 50.
            // The line closes before c, the shift is 30, c and d move to 0 and 10, and the pen
            // drops to 20 for e.
            float shift = at < k ? x[at] : pen;
            for (int j = at; j < k; ++j) x[j] -= shift;
            pen -= shift;
            for (int j = at + 1; j < k; ++j)
                if (canBreakBefore(out.chars[j - 1].codepoint, out.chars[j].codepoint)) lastBreak = j;
            if (at < k && canBreakBefore(out.chars[k - 1].codepoint, rc.codepoint)) lastBreak = k;
        }
        TextChar c;
        c.codepoint = rc.codepoint;
        c.sourceByte = rc.sourceByte;
        c.sourceIndex = rc.sourceIndex;
        c.plainIndex = rc.plainIndex;
        c.tagged = rc.color.has_value();
        c.tagColor = rc.color.value_or(Color::white());
        c.face = m.face;
        c.rect.width = m.advance;
        c.rect.height = ascent + descent;
        out.chars.push_back(c);
        x.push_back(pen);
        pen += m.advance;
    }
    // Closes the last line even if it is empty, so there is at least one line here and n - 1 below
    // cannot be negative.
    closeLine(static_cast<int>(out.chars.size()));

    // Second pass: place the block of lines in the rect.
    const int n = static_cast<int>(out.lines.size());
    // Three lines with ascent 10, descent 4 and step 16 give 14 + 2 * 16 = 46.
    const float blockHeight = ascent + descent + step * static_cast<float>(n - 1);
    float top = rect.yMax();
    switch (row(settings.alignment)) {
        case 0:
            break;
        case 1:
            // In a rect from 0 to 100, a block of 46 starts at 73 and ends at 27, leaving 27 on
            // both sides. A block taller than the rect sticks out equally at top and bottom.
            top = rect.y + (rect.height + blockHeight) * 0.5f;
            break;
        case 2:
            top = rect.y + blockHeight;
            break;
    }
    float widest = 0;
    for (int li = 0; li < n; ++li) {
        TextLine& line = out.lines[li];
        line.baseline = top - ascent - step * static_cast<float>(li);
        widest = std::max(widest, line.width);
        float left = rect.x;
        switch (column(settings.alignment)) {
            case 0:
                break;
            case 1:
                // Since line.width leaves out trailing spaces, they do not pull centred or
                // right-aligned lines to the left.
                left = rect.x + (rect.width - line.width) * 0.5f;
                break;
            case 2:
                left = rect.xMax() - line.width;
                break;
        }
        for (int k = line.first; k < line.first + line.count; ++k) {
            TextChar& c = out.chars[k];
            c.line = li;
            c.baseline = line.baseline;
            // Until this point x[k] counts from the start of its line; here it becomes a local
            // coordinate.
            c.rect.x = left + x[k];
            c.rect.y = line.baseline - descent;
        }
    }
    out.preferredSize = {widest, blockHeight};
    recolor(out, settings.color);
    return out;
}

void recolor(TextLayout& layout, Color textColor) {
    // Starts from tagColor each time rather than from the current colour, so repeated fades do not
    // add up. A tag alpha of 0.5 with a text alpha of 0.5 gives 0.25, while the tag's red, green
    // and blue stay as they are.
    for (TextChar& c : layout.chars)
        c.color = c.tagged ? c.tagColor.withAlpha(c.tagColor.a * textColor.a) : textColor;
}

}  // namespace engine
