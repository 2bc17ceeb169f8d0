/*
 * Forwards component callbacks to the MenuInput singleton: the scene name picks the touch scheme,
 * Update polls, and disabling, losing focus or pausing clears pending events.
 */
#include "input/InputUpdater.hpp"

#include "engine/core/Scene.hpp"
#include "input/MenuInput.hpp"

void InputUpdater::Start() {
    if (engine::Scene* s = gameObject().scene()) MenuInput::inst().setupScene(s->name());
}

void InputUpdater::Update() { MenuInput::inst().UpdateInput(); }

void InputUpdater::OnDisable() { MenuInput::inst().ResetInput(); }

void InputUpdater::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) MenuInput::inst().ResetInput();
}

void InputUpdater::OnApplicationPause(bool paused) {
    if (paused) MenuInput::inst().ResetInput();
}
