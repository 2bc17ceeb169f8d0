/*
 * Scans SVG text for its root tag and takes the picture's size, scale and pivot from the
 * attributes, without a full XML parse. Explicit lengths win over the viewBox, which fills in
 * whatever is missing. Without a complete tag the result keeps its defaults.
 */
#include "engine/render/SvgInfo.hpp"

#include <cstdlib>
#include <optional>

namespace engine {

namespace {

// The value of name="..." (or '...') inside one tag's text.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // Whitespace must come before the name, so a search for width does not match inside
        // stroke-width.
        bool startOk = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' ||
                                   tag[pos - 1] == '\r');
        size_t p = pos + name.size();
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
        if (startOk && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char quote = tag[p];
                size_t end = tag.find(quote, p + 1);
                if (end == std::string_view::npos) return std::nullopt;
                return std::string(tag.substr(p + 1, end - p - 1));
            }
        }
        // Resuming after the rejected match guarantees progress, so the loop ends.
        pos = p;
    }
    return std::nullopt;
}

// A length in user units; percentages and unknown units give 0 so the viewBox decides.
float length(const std::string& text) {
    // Text without a leading number, such as auto, leaves end at the start, so the whole word is
    // taken as a unit and gives 0. 2in gives 192.
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    std::string unit(end);
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 1.25f;
    if (unit == "mm") return v * 3.7795f;
    if (unit == "cm") return v * 37.795f;
    if (unit == "in") return v * 96.0f;
    return 0;
}

}  // namespace

SvgInfo readSvgInfo(std::string_view text) {
    SvgInfo info;
    size_t start = 0;
    for (;;) {
        start = text.find("<svg", start);
        if (start == std::string_view::npos) return info;
        char next = start + 4 < text.size() ? text[start + 4] : '\0';
        // The character after the name must end it, so a longer tag name that merely starts with
        // svg is skipped.
        if (next == ' ' || next == '\n' || next == '\t' || next == '\r' || next == '>') break;
        start += 4;
    }
    size_t end = text.find('>', start);
    if (end == std::string_view::npos) return info;
    std::string_view tag = text.substr(start, end - start);

    float vbW = 0, vbH = 0;
    if (auto vb = attribute(tag, "viewBox")) {
        float x = 0, y = 0;
        std::string s = *vb;
        // strtof skips spaces but stops at commas, so 0,0,200,100 has to become space-separated
        // first.
        for (char& ch : s)
            if (ch == ',') ch = ' ';
        char* p = s.data();
        // The origin is read only to move p on to the width and height. Numbers that are absent
        // read as 0.
        x = std::strtof(p, &p);
        y = std::strtof(p, &p);
        vbW = std::strtof(p, &p);
        vbH = std::strtof(p, &p);
        (void)x;
        (void)y;
    }
    float w = 0, h = 0;
    if (auto a = attribute(tag, "width")) w = length(*a);
    if (auto a = attribute(tag, "height")) h = length(*a);
    // A single given side keeps the viewBox's proportions: width 50 with a 200 by 100 viewBox
    // gives height 25. The checks also prevent division by zero.
    if (w <= 0 && h <= 0) {
        w = vbW;
        h = vbH;
    } else if (w <= 0 && vbH > 0) {
        w = h * vbW / vbH;
    } else if (h <= 0 && vbW > 0) {
        h = w * vbH / vbW;
    }
    info.width = w;
    info.height = h;
    if (auto a = attribute(tag, "data-ppu")) info.pixelsPerUnit = std::strtof(a->c_str(), nullptr);
    if (auto a = attribute(tag, "data-pivot")) {
        std::string s = *a;
        for (char& ch : s)
            if (ch == ',') ch = ' ';
        char* p = s.data();
        info.pivot.x = std::strtof(p, &p);
        info.pivot.y = std::strtof(p, &p);
        // Lets the caller tell a pivot given in the file from the default one.
        info.hasPivot = true;
    }
    return info;
}

}  // namespace engine
