/*
 * Ties the gesture library to a component's life: starting switches gestures on, and each update
 * delivers what was recognised.
 */
#include "engine/input/TouchGestureController.hpp"

#include "engine/data/Reflect.hpp"
#include "engine/input/Gestures.hpp"

namespace engine {

void TouchGestureController::Start() { gestures::setEnabled(true); }
void TouchGestureController::Update() { gestures::deliver(); }
void TouchGestureController::EnableGestures() { gestures::setEnabled(true); }
void TouchGestureController::DisableGestures() { gestures::setEnabled(false); }

void reflect(TypeBuilder<TouchGestureController>& t) {
    // Only the two switches are reflected, since the component holds no settings of its own.
    t.method("EnableGestures", &TouchGestureController::EnableGestures);
    t.method("DisableGestures", &TouchGestureController::DisableGestures);
}

}  // namespace engine
