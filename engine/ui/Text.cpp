/*
 * Draws UI texts and keeps their layouts and glyph textures from being rebuilt needlessly. A draw
 * first asks layout(), which returns the stored layout unless the text, font, settings, rect or
 * global size scale has changed, then emits one textured quad per visible character. Glyph
 * textures sit in a cache shared by all texts, keyed by font, pixel size and character. Texts are
 * not told about changes: layout() compares the current values with those it last used, so callers
 * may assign the public fields directly.
 */
#include "engine/ui/Text.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/FrameProfile.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Font.hpp"

namespace engine::ui {
namespace {

// Glyph pictures are rasterised at the on-screen pixel size, so a text keeps
// crisp at any scale factor; sizes are clamped to keep the cache bounded.
constexpr int kMaxGlyphPixels = 400;

// A cached glyph. A null texture is a valid entry: it records that no picture could be made, so
// the attempt is not repeated on each draw.
struct GlyphTexture {
    TexturePtr texture;
    int width = 0, height = 0;
    uint32_t generation = 0;
};

struct GlyphKey {
    uint64_t font;
    int size;
    char32_t codepoint;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        // Size goes into the upper 32 bits and the character into the lower ones, mixed with the
        // font id. Collisions are harmless because the key's equality compares all three members.
        return std::hash<uint64_t>()(k.font * 1000003u ^ (uint64_t(k.size) << 32) ^ k.codepoint);
    }
};

std::unordered_map<GlyphKey, GlyphTexture, GlyphKeyHash>& glyphCache() {
    static std::unordered_map<GlyphKey, GlyphTexture, GlyphKeyHash> cache;
    return cache;
}

// The returned pointer refers to an element of the cache. It survives later insertions, since
// unordered_map does not move its elements, but not clearGlyphCache.
const GlyphTexture* glyphTexture(Renderer& renderer, Font& font, int size, char32_t cp) {
    GlyphKey key{font.id(), size, cp};
    auto& cache = glyphCache();
    auto it = cache.find(key);
    // An entry from another renderer generation counts as missing and is overwritten below.
    if (it != cache.end() && it->second.generation == renderer.generation()) {
        return it->second.texture ? &it->second : nullptr;
    }
    FrameProfile::Section timed("text.glyph");
    GlyphTexture g;
    g.generation = renderer.generation();
    if (SDL_Surface* surface = font.renderGlyph(cp, size)) {
        g.width = surface->w;
        g.height = surface->h;
        g.texture = renderer.createTexture(surface);
        // The surface is freed here even when no texture came of it; width and height were copied
        // beforehand.
        SDL_FreeSurface(surface);
    }
    auto& slot = cache[key] = std::move(g);
    return slot.texture ? &slot : nullptr;
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

float gSizeScale = 1;

}  // namespace

// No layout is invalidated here; each text notices the new scale at its next layout() call through
// laidScale_.
void Text::setSizeScale(float scale) { gSizeScale = std::clamp(scale, 0.5f, 2.0f); }
float Text::sizeScale() { return gSizeScale; }

void clearGlyphCache() { glyphCache().clear(); }

// The default font has to exist whenever font is null, as the result is dereferenced directly.
Font& Text::activeFont() { return font ? *font : *fonts::defaultFont(); }

bool Text::setFont(const std::string& resourceName) {
    std::string error;
    auto found = fonts::find(resourceName, error);
    if (!found) {
        log::warning("Text '" + gameObject().name() + "': " + error);
        return false;
    }
    font = std::move(found);
    return true;
}

const TextLayout& Text::layout() {
    Font& f = activeFont();
    TextSettings settings;
    settings.fontSize = fontSize;
    settings.lineSpacing = lineSpacing;
    settings.alignment = alignment;
    settings.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    settings.richText = supportRichText;
    settings.color = color;
    Rect r = localRect();
    TextSettings uncoloured = settings;
    // Borrows the previous colour, so the comparison below covers every setting except colour.
    uncoloured.color = laidSettings_.color;
    if (valid_ && laidFont_ == &f && laidSettings_ == uncoloured && laidRect_ == r && laidText_ == text &&
        laidScale_ == gSizeScale) {
        // Fades change only the colour; they must not count as a new layout.
        if (settings.color != laidSettings_.color) {
            recolor(layout_, settings.color);
            laidSettings_.color = settings.color;
        }
        // onLayoutRebuilt is deliberately not called on this path, because no character has moved.
        return layout_;
    }
    FrameProfile::Section timed("text.layout");
    // The layout at the plain size comes first and is the fallback if no larger size fits.
    layout_ = layoutText(text, f, settings, r);
    if (gSizeScale != 1 && fontSize > 0) {
        // Larger where it fits: a box that cannot take the larger size keeps the largest one it can.
        TextSettings grown = settings;
        // With fontSize 20 and scale 1.5 this tries 30, 29 and so on down to 21. A scale of 1 or
        // less never enters the loop body, so text is never made smaller than fontSize.
        for (int size = static_cast<int>(std::lround(float(fontSize) * gSizeScale)); size > fontSize;
             --size) {
            grown.fontSize = size;
            TextLayout l = layoutText(text, f, grown, r);
            // Wrapped text is tested by height alone, since wrapping already deals with the width.
            // The half unit absorbs rounding.
            bool fits =
                l.preferredSize.y <= r.height + 0.5f && (grown.wrap || l.preferredSize.x <= r.width + 0.5f);
            // A rect without area gives nothing to fit into, so the first and largest size is
            // taken.
            if (fits || r.width <= 0 || r.height <= 0) {
                layout_ = std::move(l);
                break;
            }
        }
    }
    valid_ = true;
    laidScale_ = gSizeScale;
    laidFont_ = &f;
    // Stores the settings with the plain fontSize, not the grown one, so the next call compares
    // like with like.
    laidSettings_ = settings;
    laidRect_ = r;
    laidText_ = text;
    // Called after the stored values are updated, so an override that calls layout() again gets
    // the finished layout instead of starting another rebuild.
    onLayoutRebuilt(layout_);
    return layout_;
}

// Measures in an empty rect with wrapping off, so only "\n" breaks lines. The global size scale is
// not applied, and the result is computed anew on each call.
Vec2 Text::preferredSize() {
    TextSettings settings;
    settings.fontSize = fontSize;
    settings.lineSpacing = lineSpacing;
    settings.wrap = false;
    settings.richText = supportRichText;
    return layoutText(text, activeFont(), settings, {}).preferredSize;
}

void drawTextLayout(DrawContext& ctx, const TextLayout& l, Font& f, const Affine2D& m, float pixelScale,
                    Color tintMultiplier) {
    if (l.chars.empty() || l.fontSize <= 0) return;
    const int fontSize = l.fontSize;
    // Font size 14 at 2 pixels per unit is rasterised at 28 pixels, and k becomes 0.5. At the
    // upper limit k grows instead, so the glyph keeps its size on screen and only loses sharpness.
    // The lower limit of 1 also keeps the division below valid.
    int pixels = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelScale)), 1,
                            kMaxGlyphPixels);
    // Canvas units per glyph pixel.
    float k = static_cast<float>(fontSize) / static_cast<float>(pixels);
    float ascent = f.ascent(pixels) * k;
    bool pixelsDrawn = ctx.renderer.drawsPixels();
    for (const TextChar& c : l.chars) {
        // Tested before the face, so a blank that no face provides does not show up as a box.
        if (isBlank(c.codepoint)) continue;
        Color tint = c.color * tintMultiplier;
        tint.a *= ctx.alpha;
        if (tint.a <= 0) continue;
        if (c.face < 0) {
            // No face has the character: an outlined box keeps its place visible.
            float inset = c.rect.width * 0.1f, line = std::max(1.0f, static_cast<float>(fontSize) / 14.0f);
            Rect box{c.rect.x + inset, c.baseline, c.rect.width - 2 * inset, ascent * 0.9f};
            const Rect edges[4] = {{box.x, box.y, box.width, line},
                                   {box.x, box.yMax() - line, box.width, line},
                                   {box.x, box.y, line, box.height},
                                   {box.xMax() - line, box.y, line, box.height}};
            for (const Rect& e : edges) ctx.renderer.drawQuad(nullptr, ctx.quad(m, e), {0, 0, 1, 1}, tint);
            continue;
        }
        // Skips rasterising when the renderer draws no pixels; the boxes above are still
        // submitted.
        if (!pixelsDrawn) continue;
        const GlyphTexture* g = glyphTexture(ctx.renderer, f, pixels, c.codepoint);
        if (!g) continue;
        float w = static_cast<float>(g->width) * k, h = static_cast<float>(g->height) * k;
        // The picture hangs from the ascent line, as y points up and its top edge lies at baseline
        // + ascent. Its own width is used, which may differ from the advance in c.rect.
        float top = c.baseline + ascent;
        ctx.renderer.drawQuad(g->texture.get(), ctx.quad(m, {c.rect.x, top - h, w, h}), {0, 0, 1, 1}, tint);
    }
}

void Text::draw(DrawContext& ctx) {
    const TextLayout& l = layout();
    // The absolute value keeps the glyph size positive when the text is mirrored vertically.
    drawTextLayout(ctx, l, activeFont(), transform().localToWorld(), std::fabs(transform().lossyScale().y),
                   stateTint);
}

}  // namespace engine::ui
