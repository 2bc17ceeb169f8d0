/*
 * Shared geometry and colour steps for graphics: local rects become draw-space corners, and tint
 * and group alpha fold into one colour.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

std::array<Vec2, 4> DrawContext::quad(const Affine2D& m, Rect r) const {
    return {toDraw(m.apply({r.xMin(), r.yMax()})), toDraw(m.apply({r.xMax(), r.yMax()})),
            toDraw(m.apply({r.xMax(), r.yMin()})), toDraw(m.apply({r.xMin(), r.yMin()}))};
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::localRect() const {
    // Without a RectTransform the rect is empty and raycast() never hits.
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

Color Graphic::drawColor(const DrawContext& ctx) const {
    Color c = color * stateTint;
    c.a *= ctx.alpha;
    return c;
}

bool Graphic::raycast(Vec2 world) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->containsWorldPoint(world);
}

}  // namespace engine::ui
