/*
 * Draws a sprite or flat colour as one quad, a cut quad or a triangle fan. Drawing first settles
 * the rect, fitted to the sprite's aspect if asked, and stops early when the rect is empty or the
 * tint invisible. Bar fills then cut the rect and its uv by the same share, while radial fills
 * sweep around a unit square that is mapped onto the rect.
 */
#include "engine/ui/Image.hpp"

#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {
namespace {

// Radial fills are built in the unit square [-1, 1]², so a quarter of the
// fill is a quarter of the rect whatever its aspect ratio.
Vec2 onSquare(Vec2 dir) {
    // Dividing by the larger component pushes a direction out to the square's edge: (0.6, 0.8)
    // becomes (0.75, 1).
    float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
    return m > 0 ? dir / m : Vec2{};
}

Vec2 rotate(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 originDirection(int origin) {
    // The mask wraps any integer into 0..3, so 5 acts as 1, Right.
    switch (static_cast<Origin360>(origin & 3)) {
        case Origin360::Bottom:
            return {0, -1};
        case Origin360::Right:
            return {1, 0};
        case Origin360::Top:
            return {0, 1};
        case Origin360::Left:
            return {-1, 0};
    }
    return {0, 1};
}

}  // namespace

const Sprite* Image::activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    rt->setSize({static_cast<float>(s->width()), static_cast<float>(s->height())});
}

Rect Image::drawRect() const {
    Rect r = localRect();
    const Sprite* s = activeSprite();
    if (!preserveAspect || !s || s->width() <= 0 || s->height() <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    const RectTransform* rt = rectTransform();
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    float spriteRatio = static_cast<float>(s->width()) / static_cast<float>(s->height());
    float rectRatio = r.width / r.height;
    // The longer side shrinks and the pivot shares out the gap: a square sprite in a 200x100 rect
    // gets width 100, and with pivot x 0.5 it moves right by 50.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::draw(DrawContext& ctx) {
    Rect r = drawRect();
    if (r.width <= 0 || r.height <= 0) return;
    Color tint = drawColor(ctx);
    if (tint.a <= 0) return;
    const Sprite* s = activeSprite();
    const Texture* texture = s ? s->texture() : nullptr;
    Affine2D m = transform().localToWorld();
    float amount = math::clamp01(fillAmount);

    // A simple image ignores fillAmount. A full radial image still takes the fan path below.
    if (type == ImageType::Simple || (fillMethod != FillMethod::Radial360 && amount >= 1)) {
        ctx.renderer.drawQuad(texture, ctx.quad(m, r), {0, 0, 1, 1}, tint);
        return;
    }
    if (amount <= 0) return;

    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        bool horizontal = fillMethod == FillMethod::Horizontal;
        // Cutting from the far side moves rect and uv together, so the picture is cropped, not
        // squeezed: at 0.25 from the right, uv runs from 0.75 to 1.
        bool fromFar = fillOrigin == 1;
        Rect part = r;
        Rect uv{0, 0, 1, 1};
        if (horizontal) {
            part.width = r.width * amount;
            uv.width = amount;
            if (fromFar) part.x = r.xMax() - part.width, uv.x = 1 - amount;
        } else {
            part.height = r.height * amount;
            uv.height = amount;
            // uv has its origin at the top, local space at the bottom.
            if (fromFar)
                part.y = r.yMax() - part.height;
            else
                uv.y = 1 - amount;
        }
        ctx.renderer.drawQuad(texture, ctx.quad(m, part), uv, tint);
        return;
    }

    // Radial: a fan from the centre through the start direction, every
    // corner the sweep passes and its end direction.
    float sweep = amount * 360.0f;
    // With y up, a positive angle turns counter-clockwise, so clockwise needs the minus.
    float sign = fillClockwise ? -1.0f : 1.0f;
    Vec2 start = originDirection(fillOrigin);
    std::vector<float> angles{0};
    // Starts point at edge middles, so corners lie at 45, 135, 225 and 315 degrees. An amount of
    // 0.5 gives the angles 0, 45, 135 and 180, hence three triangles. The strict comparison avoids
    // an empty triangle when the sweep ends on a corner.
    for (float corner = 45; corner < sweep; corner += 90) angles.push_back(corner);
    angles.push_back(sweep);
    std::vector<Vertex> vertices;
    vertices.reserve(angles.size() * 3);
    auto vertexAt = [&](Vec2 unit) {
        Vec2 n{(unit.x + 1) * 0.5f, (unit.y + 1) * 0.5f};
        Vec2 local{r.x + n.x * r.width, r.y + n.y * r.height};
        return Vertex{ctx.toDraw(m.apply(local)), tint, {n.x, 1 - n.y}};
    };
    Vertex centre = vertexAt({0, 0});
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        vertices.push_back(centre);
        vertices.push_back(vertexAt(onSquare(rotate(start, sign * angles[i]))));
        vertices.push_back(vertexAt(onSquare(rotate(start, sign * angles[i + 1]))));
    }
    ctx.renderer.drawGeometry(texture, vertices, {});
}

}  // namespace engine::ui
