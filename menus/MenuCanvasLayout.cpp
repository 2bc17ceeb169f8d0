/*
 * Applies the canvas first and then the rects from parent to child, since a child's place can
 * depend on its parent's.
 */
#include "menus/MenuCanvasLayout.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace {

void layOut(engine::Transform& t) {
    if (auto* rect = t.gameObject().GetComponent<engine::ui::RectTransform>()) rect->applySelf();
    for (engine::Transform* c : t.children()) layOut(*c);
}

}  // namespace

void MenuCanvasLayout::Awake() {
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) canvas->apply();
    layOut(transform());
}
