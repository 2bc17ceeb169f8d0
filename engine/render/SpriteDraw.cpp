/*
 * Turns one sprite and its material's numbers into draw calls. Material properties are read once
 * into a small parameter set, and a placement object maps sprite uv to local units, then through
 * the object's transform and the view to draw space. The body goes down first, then an optional
 * white overlay, then additive glow passes, each reusing that same placement. Per-pixel looks come
 * from image functions at the end, whose results the sprite keeps as textures under string keys,
 * so an image function runs only when its key has no usable texture yet.
 */
#include "engine/render/SpriteDraw.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>

#include "engine/render/Renderer.hpp"

namespace engine {

namespace {

constexpr Color kBurnEdge{1.0f, 0.85f, 0.55f, 1.0f};
constexpr Color kRedGlow{1.0f, 0.12f, 0.08f, 1.0f};
// Width of the burning band of a dissolve, in noise units (the noise is uniform in 0..1).
constexpr float kBurnBand = 0.05f;
// A glow strength of 10 is "fully lit".
constexpr float kFullGlow = 10.0f;
// Halo margin around the silhouette, as a share of the sprite's larger side.
constexpr float kHaloMargin = 0.18f;

// Mixes lattice coordinates and a seed into 32 repeatable bits. The unsigned arithmetic wraps by
// definition, so negative coordinates and overflow are fine.
uint32_t hash2(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float valueNoise(float x, float y, uint32_t seed) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    auto v = [&](int a, int b) { return float(hash2(a, b, seed) & 0xffffu) / 65535.0f; };
    // The smoothstep weights have zero slope at both ends, so cell borders do not show as creases.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = math::lerp(v(xi, yi), v(xi + 1, yi), sx);
    float bottom = math::lerp(v(xi, yi + 1), v(xi + 1, yi + 1), sx);
    return math::lerp(top, bottom, sy);
}

Color clampColor(Color c) {
    return {math::clamp01(c.r), math::clamp01(c.g), math::clamp01(c.b), math::clamp01(c.a)};
}

// The defaults describe a plain sprite: solid, no petal effect, no wave, no glow. A missing
// material returns them with only the draw colour filled in.
struct EffectParams {
    Color base = Color::white();
    int dissolveStep = kEffectSteps;  // kEffectSteps = solid
    float open = -1;                  // 0..1 when the petal effect is on
    float speed = 0;
    float purification = 0;
    float glow = 0;
    Color glowColor = Color::white();
    float redGlow = 0;
};

EffectParams readParams(const SpriteDraw& d) {
    EffectParams p;
    p.base = d.color;
    const Material* m = d.material;
    if (!m) return p;
    if (m->hasColor("_Color")) p.base = p.base * m->getColor("_Color");
    if (m->hasColor("_Color0")) p.base = p.base * m->getColor("_Color0");
    // The presence check matters because an absent value must leave the sprite solid, while 0
    // means fully dissolved. Rounding to a step bounds the number of cached textures: 0.5 becomes
    // step 16 of 32.
    if (m->hasFloat("_FX"))
        p.dissolveStep = int(std::lround(math::clamp01(m->getFloat("_FX")) * float(kEffectSteps)));
    // The material's range is 0..2, so 1 is half open. When the property is absent, open stays at
    // -1 and the petal effect is off.
    if (m->hasFloat("_FX_open")) p.open = math::clamp01(m->getFloat("_FX_open") / 2.0f);
    p.speed = m->getFloat("_speed", 0);
    p.purification = math::clamp01(m->getFloat("_FX_purification", 0));
    p.glow = std::max(0.0f, m->getFloat("_HDR", 0));
    p.glowColor = m->getColor("_ColorHDR", Color::white());
    p.redGlow = std::max(0.0f, m->getFloat("_FX_HDR", 0));
    return p;
}

// Bends a local point (world units around the pivot) for the shape effects.
Vec2 warp(Vec2 p, const EffectParams& e, Vec2 size, float time) {
    if (e.open >= 0) {
        // Closed: the petals fold together around the up axis and draw in; open: as drawn.
        float r = p.length();
        // The arguments are swapped from the usual order so the angle is measured from the up
        // axis. Fully closed, a point 90 degrees to the side at distance 1 lands at 13.5 degrees
        // and distance 0.6.
        float theta = std::atan2(p.x, p.y);
        float spread = math::lerp(0.15f, 1.0f, e.open);
        float reach = math::lerp(0.6f, 1.0f, e.open);
        p = {r * reach * std::sin(theta * spread), r * reach * std::cos(theta * spread)};
    }
    // One full wave spans the longer side, and its height is 3% of the shorter side. Time shifts
    // the phase, so the wave travels.
    if (e.speed != 0) {
        // A travelling wave across the long axis, like a swimming body.
        constexpr float kTwoPi = 6.2831853f;
        if (size.x >= size.y)
            p.y += std::sin(p.x / size.x * kTwoPi - time * e.speed) * 0.03f * size.y;
        else
            p.x += std::sin(p.y / size.y * kTwoPi - time * e.speed) * 0.03f * size.x;
    }
    return p;
}

// Holds references to the draw request and the view, so it must not outlive either. Here it lives
// on the stack for a single drawSprite call.
struct Placement {
    const SpriteDraw& d;
    const WorldView& view;
    Vec2 size;   // world units
    Vec2 pivot;  // 0..1

    // Local point for a uv of the sprite (v from the top), flips applied.
    Vec2 local(float u, float v) const {
        // v runs down while local y runs up, hence 1 - v: with a centred pivot and a height of 2,
        // v = 0 gives y = 1. Flips mirror around the pivot, not the picture's centre.
        Vec2 p{(u - pivot.x) * size.x, ((1 - v) - pivot.y) * size.y};
        if (d.flipX) p.x = -p.x;
        if (d.flipY) p.y = -p.y;
        return p;
    }
    Vec2 px(Vec2 localPoint) const { return view.toPixels(d.localToWorld.apply(localPoint)); }
    // Draw-space corners (uv TL, TR, BR, BL) of the sprite grown by margin world units.
    std::array<Vec2, 4> corners(float margin) const {
        // A flip has already swapped the corner positions, so the margin changes sign with it to
        // keep growing outwards. With flipX, a uv-left corner at x = 1 and a margin of 0.1 moves
        // to 1.1.
        Vec2 m{(d.flipX ? -margin : margin), (d.flipY ? -margin : margin)};
        Vec2 tl = local(0, 0), br = local(1, 1);
        tl = tl + Vec2{-m.x, m.y};
        br = br + Vec2{m.x, -m.y};
        return {px(tl), px({br.x, tl.y}), px(br), px({tl.x, br.y})};
    }
};

// Draws the sprite's own rectangle, as one quad when nothing bends and otherwise as a warped grid.
// The overlay and inner glow come through here too, so they follow the same bend as the body.
void drawBody(const Placement& pl, const EffectParams& e, const Texture* tex, Color tint, BlendMode blend) {
    Renderer& r = Renderer::get();
    // A fully open flower is drawn as it is: one copy, where a flat grid would cost a mesh of
    // software triangles for the same picture.
    bool bends = (e.open >= 0 && e.open < 0.999f) || e.speed != 0;
    if (!bends) {
        r.drawQuad(tex, pl.corners(0), {0, 0, 1, 1}, tint, blend);
        return;
    }
    // Software triangles are costly: the wave alone bends along one axis only.
    int cols = 8, rows = 8;
    // A wide sprite with only the wave gets 8 columns and 1 row, which is 18 vertices and 16
    // triangles. The petal effect moves points along both axes and keeps the full 8 by 8 grid.
    if (e.open < 0) (pl.size.x >= pl.size.y ? rows : cols) = 1;
    thread_local std::vector<Vertex> verts;
    thread_local std::vector<int> indices;
    verts.clear();
    indices.clear();
    Color c = clampColor(tint);
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            float u = float(i) / float(cols), v = float(j) / float(rows);
            Vec2 p = warp(pl.local(u, v), e, pl.size, pl.d.time);
            verts.push_back(Vertex{pl.px(p), c, {u, v}});
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // a, b, dd and cc are the cell's top-left, top-right, bottom-right and bottom-left
            // vertices; a row holds cols + 1 of them. Both triangles share the a to dd diagonal.
            int a = j * (cols + 1) + i, b = a + 1, cc = a + cols + 1, dd = cc + 1;
            indices.insert(indices.end(), {a, b, dd, a, dd, cc});
        }
    r.drawGeometry(tex, verts, indices, blend);
}

}  // namespace

std::array<Vec2, 4> spriteWorldCorners(const Sprite& s, const Affine2D& m) {
    Rect b = s.localBounds();
    return {m.apply(b.min()), m.apply({b.xMax(), b.yMin()}), m.apply(b.max()), m.apply({b.xMin(), b.yMax()})};
}

void drawSprite(const SpriteDraw& d, const WorldView& view) {
    Renderer& r = Renderer::get();
    // Reading the pixels may rasterise a sprite whose pixels were deferred, so the check for a
    // drawing renderer has to come first.
    if (!d.sprite || !r.drawsPixels() || d.sprite->pixels().empty()) return;
    const Sprite& s = *d.sprite;
    EffectParams e = readParams(d);
    if (e.dissolveStep <= 0 || e.base.a <= 0.002f) return;

    Placement pl{d, view, s.worldSize(), s.pivot()};
    float haloMargin = std::max(s.worldSize().x, s.worldSize().y) * kHaloMargin;
    // The opening mesh stays inside a circle of the sprite's diagonal around the pivot.
    float cullMargin = e.open >= 0 ? pl.size.length() : haloMargin;
    if (!view.visible(pl.corners(cullMargin))) return;

    int step = e.dissolveStep;
    const Texture* body = s.texture();
    // The step is part of the key, so each dissolve level has its own texture. A solid sprite uses
    // the plain texture and builds nothing.
    if (step < kEffectSteps)
        body = s.variant("dissolve/" + std::to_string(step), [&](const Image& img) {
            return effects::dissolve(img, float(step) / kEffectSteps);
        });
    if (!body) return;
    drawBody(pl, e, body, clampColor(e.base), BlendMode::Alpha);

    if (e.purification > 0.001f) {
        // The white copy is dissolved to the same step first, so it covers only the pixels the
        // body still shows. Its opacity is the purification amount times the sprite's alpha.
        const Texture* white = s.variant("white/" + std::to_string(step), [&](const Image& img) {
            return effects::whiten(step < kEffectSteps ? effects::dissolve(img, float(step) / kEffectSteps)
                                                       : img);
        });
        drawBody(pl, e, white, Color(1, 1, 1, e.base.a * e.purification), BlendMode::Alpha);
    }

    // Adds light in two layers: the halo around the silhouette, then the body texture again at 60%
    // strength. A _HDR of 5 with a white glow colour gives 0.5 for the halo and 0.3 inside. Alpha
    // comes from the sprite, so a faded sprite glows less.
    auto glowPass = [&](Color color, float amount) {
        if (amount <= 0.001f) return;
        int maxSide = std::max(s.width(), s.height());
        int pad = std::max(2, int(float(maxSide) * kHaloMargin));
        // Large sprites get a coarser halo, since the blur hides the lost detail: a longer side of
        // 200 pixels gives pad 36 and down 2.
        int down = std::max(1, maxSide / 96);
        const Texture* halo =
            s.variant("halo", [&](const Image& img) { return effects::halo(img, pad, down); });
        float margin = float(pad) / s.pixelsPerUnit();
        Color c = clampColor(Color(color.r * amount, color.g * amount, color.b * amount, e.base.a));
        r.drawQuad(halo, pl.corners(margin), {0, 0, 1, 1}, c, BlendMode::Additive);
        Color inner = clampColor(
            Color(color.r * amount * 0.6f, color.g * amount * 0.6f, color.b * amount * 0.6f, e.base.a));
        drawBody(pl, e, body, inner, BlendMode::Additive);
    };
    glowPass(e.glowColor, std::min(e.glow / kFullGlow, 1.0f));
    glowPass(kRedGlow, std::min(e.redGlow / kFullGlow, 1.0f));
    glowPass(Color::white(), e.purification * 0.8f);
}

namespace effects {

// The returned reference points into a static map. Adding other sizes leaves it valid, but the
// clear below ends it, so use it at once and do not store it.
const std::vector<float>& noiseField(int width, int height) {
    static std::map<std::pair<int, int>, std::vector<float>> fields;
    auto key = std::make_pair(width, height);
    if (auto it = fields.find(key); it != fields.end()) return it->second;
    if (fields.size() > 16) fields.clear();
    size_t n = size_t(width) * size_t(height);
    std::vector<float> raw(n);
    // About nine noise cells span the longer side whatever the picture size, with at least 4
    // pixels per cell.
    float cell = std::max(4.0f, float(std::max(width, height)) / 9.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float fx = float(x) / cell, fy = float(y) / cell;
            raw[size_t(y) * size_t(width) + size_t(x)] =
                valueNoise(fx, fy, 17) * 0.65f + valueNoise(fx * 2.7f, fy * 2.7f, 91) * 0.35f;
        }
    // Rank the values so the noise is uniform: a dissolve at 0.5 removes half the pixels.
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return raw[a] < raw[b]; });
    std::vector<float> field(n);
    // Each pixel gets its rank divided by the count: raw values 0.2, 0.9, 0.4, 0.7 become 0, 0.75,
    // 0.25, 0.5. The largest result stays below 1.
    for (size_t i = 0; i < n; ++i) field[order[i]] = float(i) / float(n);
    return fields[key] = std::move(field);
}

Image dissolve(const Image& src, float amount) {
    Image out = src;
    if (src.empty()) return out;
    const std::vector<float>& noise = noiseField(src.width, src.height);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        Color8& p = out.pixels[i];
        if (p.a == 0) continue;
        float n = noise[i];
        // Noise stays below 1, so an amount of 1 keeps every pixel and 0 removes them all.
        if (n >= amount) {
            p = Color8{};
        } else if (amount < 1 && amount - n < kBurnBand) {
            // At amount 0.5 the pixels with noise above 0.45 burn. They keep 15% of their own
            // colour and take 85% of the edge colour, with alpha unchanged.
            auto mix = [](uint8_t a, float b) {
                return uint8_t(std::lround(float(a) * 0.15f + b * 255.0f * 0.85f));
            };
            p = Color8{mix(p.r, kBurnEdge.r), mix(p.g, kBurnEdge.g), mix(p.b, kBurnEdge.b), p.a};
        }
    }
    return out;
}

Image whiten(const Image& src) {
    Image out = src;
    for (Color8& p : out.pixels) p = Color8{255, 255, 255, p.a};
    return out;
}

Image halo(const Image& src, int pad, int down) {
    down = std::max(down, 1);
    // Rounds up so the last partial cell is kept: 200 pixels wide with pad 36 and down 2 gives 136
    // cells.
    int w = (src.width + 2 * pad + down - 1) / down;
    int h = (src.height + 2 * pad + down - 1) / down;
    std::vector<float> a(size_t(w) * size_t(h), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            int count = 0;
            for (int dy = 0; dy < down; ++dy)
                for (int dx = 0; dx < down; ++dx) {
                    int sx = x * down + dx - pad, sy = y * down + dy - pad;
                    // Samples in the padding count as zero alpha, so cells on the silhouette's
                    // edge come out partly covered.
                    ++count;
                    if (sx >= 0 && sy >= 0 && sx < src.width && sy < src.height) sum += src.at(sx, sy).a;
                }
            a[size_t(y) * size_t(w) + size_t(x)] = sum / float(count) / 255.0f;
        }
    // Three box passes each way approximate a gaussian.
    int radius = std::max(1, pad / down / 2);
    std::vector<float> tmp(a.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += a[size_t(y) * size_t(w) + size_t(std::clamp(x + k, 0, w - 1))];
                tmp[size_t(y) * size_t(w) + size_t(x)] = sum / float(2 * radius + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += tmp[size_t(std::clamp(y + k, 0, h - 1)) * size_t(w) + size_t(x)];
                a[size_t(y) * size_t(w) + size_t(x)] = sum / float(2 * radius + 1);
            }
    }
    Image out(w, h);
    // The gain makes up for alpha lost in the blur: coverage of 0.625 or more becomes fully
    // opaque.
    for (size_t i = 0; i < a.size(); ++i)
        out.pixels[i] = Color8{255, 255, 255, uint8_t(std::lround(math::clamp01(a[i] * 1.6f) * 255.0f))};
    return out;
}

}  // namespace effects

}  // namespace engine
