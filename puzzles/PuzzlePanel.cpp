/*
 * Holds the shared start and end of a puzzle panel. A panel calls fadeChildrenIn and takeTouch
 * when it opens and finish once it is solved; finish undoes takeTouch and passes the win on to
 * PuzzleController::winPuzzle.
 */
#include "puzzles/PuzzlePanel.hpp"

#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "input/MenuInput.hpp"
#include "puzzles/PuzzleController.hpp"

using engine::Object;

namespace puzzle_panel {

// Writes alpha alone, so a colour set meanwhile, such as a red timer label, survives. setTarget is
// what lets the next call's killTarget find this tween.
engine::Tween fade(engine::ui::Graphic& graphic, float alpha, float seconds) {
    engine::tween::killTarget(&graphic);
    engine::Handle<engine::ui::Graphic> h(graphic);
    return engine::tween::to([h] { return h ? h->color.a : 0.0f; },
                             [h](float a) {
                                 if (h) h->color.a = a;
                             },
                             alpha, seconds)
        .setLink([h] { return static_cast<bool>(h); })
        .setTarget(&graphic)
        .setUpdate(true);
}

engine::ui::Image* imageOf(Object* object) {
    return object ? object->GetComponent<engine::ui::Image>() : nullptr;
}

// Each image ends at full opacity, even one that was translucent in the scene.
void fadeChildrenIn(Object& panel, float seconds) {
    for (engine::Transform* child : panel.transform().children())
        if (auto* image = imageOf(&child->gameObject())) {
            image->color.a = 0;  // a tint set in the scene (a leaf's own colour) survives
            fade(*image, 1, seconds);
        }
}

void fadeChildrenOut(Object& panel, float seconds) {
    for (engine::Transform* child : panel.transform().children())
        if (auto* image = imageOf(&child->gameObject())) fade(*image, 0, seconds);
}

// Gone objects are left out and the rest keep their order. Each call needs one finish to take the
// scheme off again.
void takeTouch(const std::vector<engine::Handle<Object>>& objects) {
    std::vector<Object*> live;
    for (const auto& h : objects)
        if (h) live.push_back(h.get());
    auto* canvas = engine::findObjectOfType<engine::ui::Canvas>();
    MenuInput& input = MenuInput::inst();
    input.pushTouchScheme(TouchScheme::Interact);
    input.registerTouchObjects(live, canvas ? canvas->scaleFactor() : 1.0f);
}

// Touch is given back before the win is reported. Without a controller the panel just closes.
void finish(Object& panel, Object* puzzleController) {
    panel.SetActive(false);
    MenuInput& input = MenuInput::inst();
    input.unregisterTouchObjects();
    input.popTouchScheme(TouchScheme::Interact);
    if (puzzleController)
        if (auto* frame = puzzleController->GetComponent<PuzzleController>()) frame->winPuzzle();
}

// The scale copied is the local one, so the sizes match when both parents are scaled alike.
void placeOn(Object* marker, const Object* target) {
    if (!marker || !target) return;
    marker->transform().setPosition(target->transform().position());
    marker->transform().setLocalScale(target->transform().localScale());
    marker->transform().setRotation(target->transform().rotation());
}

}  // namespace puzzle_panel
