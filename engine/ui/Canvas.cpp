/*
 * Sizes root canvases to the screen and lists them in draw order. scaleFactor() gives screen
 * pixels per canvas unit; size() and rect() divide by it, while apply() writes it to the
 * transform. Enabled canvases sit in a registry, which canvasesInDrawOrder() filters and sorts.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/ui/Ui.hpp"

namespace engine::ui {
namespace {

std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Scene, then sibling indices from the root down: sorts in hierarchy order.
std::vector<int> hierarchyKey(const Transform& t) {
    std::vector<int> key;
    for (const Transform* p = &t; p; p = p->parent()) key.push_back(p->siblingIndex());
    const Scene* scene = t.gameObject().scene();
    // Pushed last so that it leads after the reverse: child 0 of root 2 in scene 5 gives {5, 2,
    // 0}. A parent's key is a prefix of its child's and sorts first.
    key.push_back(scene ? scene->handle() : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

float Canvas::scaleFactor() const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1;
    Vec2 screen = screenSize();
    // Guards the divisions and logarithms below against a zero or negative size.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
    // height give 1 and -1, so a match of 0.5 yields 2^0 = 1.
    return std::exp2(math::lerp(logWidth, logHeight, math::clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Rect Canvas::rect() const {
    Vec2 s = size();
    return {-s.x / 2, -s.y / 2, s.x, s.y};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent; a disabled canvas above does not count.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

void Canvas::apply() const {
    Transform& t = transform();
    Vec2 screen = screenSize();
    float s = scaleFactor();
    // The rect is centred on the origin, so the origin goes to mid-screen; z is kept.
    Vec3 position{screen.x / 2, screen.y / 2, t.localPosition().z};
    // Each setter runs only when its value differs, leaving a settled transform untouched.
    if (t.localPosition() != position) t.setLocalPosition(position);
    if (t.localScale() != Vec3{s, s, 1}) t.setLocalScale({s, s, 1});
    if (t.localRotation() != 0) t.setLocalRotation(0);
}

void Canvas::OnEnable() {
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
}

void Canvas::OnDisable() { std::erase(registry(), this); }

Canvas::~Canvas() { std::erase(registry(), this); }

std::vector<Canvas*> canvasesInDrawOrder() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (Canvas* c : registry())
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            entries.push_back({c, hierarchyKey(c->transform())});
    // Lower sortingOrder comes first and hierarchy breaks ties, so registration order matters only
    // for equal keys.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

}  // namespace engine::ui
