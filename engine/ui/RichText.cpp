/*
 * Turns marked-up text into a flat list of characters, each carrying its innermost colour and its
 * position both in the source and in the stripped text. parseRichText walks the bytes and asks
 * readTag about each "<"; a recognised tag changes the colour stack or is dropped, and anything
 * else is kept as ordinary characters. Colour values go through parseHtmlColor, which is also
 * usable by itself. Malformed markup is never an error: it simply stays visible.
 */
#include "engine/ui/RichText.hpp"

#include <array>
#include <cctype>
#include <utility>

#include "engine/ui/Utf8.hpp"

namespace engine {
namespace {

// Gives -1 for a character that is not a hex digit. parseHtmlColor tests for that before it does
// arithmetic with the result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which bytes of multi-byte UTF-8 characters have where char is signed.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// None means the "<" is literal text; Ignored means a known tag that is removed without any
// effect.
enum class TagKind { None, ColorOpen, ColorClose, Ignored };

struct Tag {
    TagKind kind = TagKind::None;
    std::size_t length = 0;  // bytes, brackets included
    Color color;
};

// Reads a tag starting at text[i] == '<'; kind None when it is not one.
Tag readTag(std::string_view text, std::size_t i) {
    std::size_t close = text.find('>', i);
    // An unclosed "<" is literal, so "a < b" keeps all its characters.
    if (close == std::string_view::npos) return {};
    std::string_view body = text.substr(i + 1, close - i - 1);
    Tag tag;
    tag.length = close - i + 1;
    std::string_view name = body;
    std::string_view value;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        // Strips one matching pair of quotes, so "red" in quotes and bare red mean the same. The
        // size test keeps a single quote character from being taken as both opening and closing
        // quote.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    if (equalsIgnoreCase(name, "color") && !value.empty()) {
        auto color = parseHtmlColor(value);
        // A colour that cannot be parsed makes the whole tag plain text, which leaves the mistake
        // readable on screen.
        if (!color) return {};
        tag.kind = TagKind::ColorOpen;
        tag.color = *color;
    } else if (equalsIgnoreCase(name, "/color") && value.empty()) {
        tag.kind = TagKind::ColorClose;
    } else if ((equalsIgnoreCase(name, "b") || equalsIgnoreCase(name, "i") || equalsIgnoreCase(name, "/b") ||
                equalsIgnoreCase(name, "/i") || equalsIgnoreCase(name, "/size")) &&
               value.empty()) {
        tag.kind = TagKind::Ignored;
    } else if (equalsIgnoreCase(name, "size") && !value.empty()) {
        // The size value is not examined; it only has to be present.
        tag.kind = TagKind::Ignored;
    } else {
        return {};
    }
    return tag;
}

}  // namespace

std::optional<Color> parseHtmlColor(std::string_view value) {
    static const std::array<std::pair<std::string_view, Color>, 12> kNames{{
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
    }};
    // Must come before front(), which is undefined on an empty view.
    if (value.empty()) return std::nullopt;
    if (value.front() != '#') {
        for (const auto& [name, color] : kNames)
            if (equalsIgnoreCase(name, value)) return color;
        return std::nullopt;
    }
    std::string_view hex = value.substr(1);
    // Checks the digits first, so the two lambdas below never compute with -1.
    for (char c : hex)
        if (hexDigit(c) < 0) return std::nullopt;
    // Two digits make one byte: "80" gives 8 * 16 + 0 = 128.
    auto pair = [&](std::size_t k) { return hexDigit(hex[k]) * 16 + hexDigit(hex[k + 1]); };
    // Multiplying by 17 repeats the digit, as the short form requires: F gives 15 * 17 = 255 and 8
    // gives 136, the same as "88".
    auto single = [&](std::size_t k) { return hexDigit(hex[k]) * 17; };
    switch (hex.size()) {
        case 3:
            return Color::rgb8(single(0), single(1), single(2));
        case 4:
            return Color::rgb8(single(0), single(1), single(2), single(3));
        case 6:
            return Color::rgb8(pair(0), pair(2), pair(4));
        case 8:
            return Color::rgb8(pair(0), pair(2), pair(4), pair(6));
        default:
            return std::nullopt;
    }
}

// For "<color=red>A</color>B", A gets sourceByte 11 and plainIndex 0 with the colour red, and B
// gets sourceByte 20 and plainIndex 1 with no colour. Colours still open at the end of the text
// need no closing tag.
std::vector<RichChar> parseRichText(std::string_view text, bool richText) {
    std::vector<RichChar> out;
    out.reserve(text.size());
    std::vector<Color> colors;
    int sourceIndex = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            Tag tag = readTag(text, i);
            if (tag.kind != TagKind::None) {
                if (tag.kind == TagKind::ColorOpen) colors.push_back(tag.color);
                // A closing tag with nothing open is removed from the text but changes nothing.
                if (tag.kind == TagKind::ColorClose && !colors.empty()) colors.pop_back();
                // Tags are ASCII, so their byte length is their code point count.
                sourceIndex += static_cast<int>(tag.length);
                i += tag.length;
                continue;
            }
        }
        RichChar c;
        // Has to be read before utf8::next, which moves i on to the following character.
        c.sourceByte = static_cast<int>(i);
        c.sourceIndex = sourceIndex++;
        c.plainIndex = static_cast<int>(out.size());
        c.codepoint = utf8::next(text, i);
        // Left empty outside colour tags, so that the layout can tell a tag's colour from the
        // text's own.
        if (!colors.empty()) c.color = colors.back();
        out.push_back(c);
    }
    return out;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    for (const RichChar& c : parseRichText(text)) utf8::append(out, c.codepoint);
    return out;
}

}  // namespace engine
