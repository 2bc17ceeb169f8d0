/*
 * Computes UI rects from anchors and writes the resulting positions into Transforms. Sizes are
 * worked out on demand by climbing through the parents' rects to a root canvas or a plain object,
 * while positions are written top-down by apply(). The last written position is remembered, so
 * that movement made directly on the Transform can be carried into anchoredPosition.
 */
#include "engine/ui/RectTransform.hpp"

#include <vector>

#include "engine/ui/Canvas.hpp"

namespace engine::ui {

Rect localRectOf(const Object& object) {
    // Checked first, because a root canvas takes its size from the screen even if it also has a
    // RectTransform.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->rect();
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->rect();
    return {};
}

Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? localRectOf(parent->gameObject()) : Rect{};
}

Rect RectTransform::rect() const {
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->rect();
    Rect parent = parentRect();
    // With anchors 0 and 1 across a parent 800 wide, a sizeDelta of -20 gives a width of 780.
    Vec2 size{(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
              (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::apply() {
    // Collected from the nearest parent upward, then applied in reverse, so outer objects are
    // placed before inner ones. The climb ends at the root canvas, which places itself.
    std::vector<RectTransform*> chain;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        Object& o = t->gameObject();
        if (const Canvas* canvas = o.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
            canvas->apply();
            break;
        }
        if (RectTransform* rt = o.GetComponent<RectTransform>()) chain.push_back(rt);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->applySelf();
    applySelf();
}

void RectTransform::applySelf() {
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        canvas->apply();
        return;
    }
    Transform& t = transform();
    Vec3 local = t.localPosition();
    // Tweens and behaviours move UI objects through their Transform as well.
    if (applied_ && local.xy() != lastWritten_) anchoredPosition += local.xy() - lastWritten_;
    Rect parent = parentRect();
    Vec2 anchorMinPoint{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 anchorMaxPoint{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // The pivot picks the point between the anchors: anchors at -400 and 400 with pivot 0.5 give
    // 0.
    Vec2 reference{math::lerp(anchorMinPoint.x, anchorMaxPoint.x, pivot.x),
                   math::lerp(anchorMinPoint.y, anchorMaxPoint.y, pivot.y)};
    Vec2 position = reference + anchoredPosition;
    if (position != local.xy()) t.setLocalPosition(Vec3{position, local.z});
    lastWritten_ = position;
    applied_ = true;
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    // Absorbs any outside move first; otherwise the second apply() would add it to the new
    // position.
    apply();
    anchoredPosition = position;
    apply();
}

void RectTransform::setSizeDelta(Vec2 size) {
    sizeDelta = size;
    apply();
}

void RectTransform::setSize(Vec2 size) {
    Rect parent = parentRect();
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.width,
                 size.y - (anchorMax.y - anchorMin.y) * parent.height};
    apply();
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    Affine2D m = transform().localToWorld();
    return {m.apply({r.xMin(), r.yMin()}), m.apply({r.xMin(), r.yMax()}), m.apply({r.xMax(), r.yMax()}),
            m.apply({r.xMax(), r.yMin()})};
}

bool RectTransform::containsWorldPoint(Vec2 world) const {
    return rect().contains(transform().inverseTransformPoint(world));
}

}  // namespace engine::ui
