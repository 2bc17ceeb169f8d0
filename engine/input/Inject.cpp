/*
 * Feeds scripted keys, mouse, touches, controllers and acceleration into the shared input state.
 * Keys and touches join the pending lists that beginFrame replays in order, while mouse position,
 * controller axes and acceleration overwrite a current value. Key names pass through resolve, and
 * every key or button change ends in push.
 */
#include "engine/input/Inject.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"

namespace engine::input::inject {
namespace {

// Turns a name into a code push can queue, and readies the controller slot a button needs.
// "JoystickButton3" becomes button 3 of controller 1, since a press on the any-controller code
// would be overwritten by the next derivation.
KeyCode resolve(std::string_view name) {
    auto code = keyCodeFromName(name);
    if (!code) {
        log::error("Input: injected key \"" + std::string(name) + "\" is not a key name");
        return KeyCode::None;
    }
    int n = 0, k = 0;
    if (decodeJoystickButton(*code, n, k) && n == 0) {
        // "Any controller" is derived from the numbered ones each frame.
        detail::injectSlot(1);
        return joystickButton(1, k);
    }
    if (decodeJoystickButton(*code, n, k)) detail::injectSlot(n);
    return *code;
}

void push(KeyCode code, bool down) {
    // Names that failed to resolve end here, so callers can push without checking.
    if (code == KeyCode::None) return;
    auto& s = detail::state();
    s.pendingKeys.push_back({code, down});
    int mouse = static_cast<int>(code) - static_cast<int>(KeyCode::Mouse0);
    // Comparing with mouseFingerDown keeps a repeated press from starting a second finger. The
    // finger lands at liveMouse, so set the position before pressing.
    if (mouse == 0 && down != s.mouseFingerDown) {
        // The left button is a finger as well, at the mouse position.
        s.mouseFingerDown = down;
        s.pendingTouches.push_back(
            {kMouseFingerId, s.liveMouse, down ? TouchPhase::Began : TouchPhase::Ended});
    }
}

}  // namespace

bool keyDown(std::string_view name) {
    KeyCode c = resolve(name);
    push(c, true);
    return c != KeyCode::None;
}

bool keyUp(std::string_view name) {
    KeyCode c = resolve(name);
    push(c, false);
    return c != KeyCode::None;
}

void keyDown(KeyCode code) { push(code, true); }
void keyUp(KeyCode code) { push(code, false); }

void mousePosition(Vec2 position) {
    auto& s = detail::state();
    s.liveMouse = position;
    if (s.mouseFingerDown) s.pendingTouches.push_back({kMouseFingerId, position, TouchPhase::Moved});
}

void touch(int fingerId, Vec2 position, TouchPhase phase) {
    // A Moved or Ended for a finger that is not down is dropped when the frame applies it.
    detail::state().pendingTouches.push_back({fingerId, position, phase});
}

void controllerButton(int controller, int button, bool down) {
    KeyCode code = joystickButton(controller, button);
    // Number 0 would otherwise address the any-controller buttons.
    if (controller < 1 || code == KeyCode::None) {
        log::error("Input: no controller " + std::to_string(controller) + " button " +
                   std::to_string(button));
        return;
    }
    detail::injectSlot(controller);
    push(code, down);
}

void controllerAxis(int controller, ControllerAxis axis, float value) {
    detail::ControllerSlot* c = detail::injectSlot(controller);
    if (!c) {
        log::error("Input: no controller " + std::to_string(controller));
        return;
    }
    bool trigger = axis == ControllerAxis::TriggerLeft || axis == ControllerAxis::TriggerRight;
    // Triggers have no negative half: -0.5 becomes 0 for a trigger but stays -0.5 for a stick or
    // the d-pad.
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    if (axis == ControllerAxis::DpadX)
        c->injectedDpad[0] = value;
    else if (axis == ControllerAxis::DpadY)
        c->injectedDpad[1] = value;
    else
        c->liveAxes[static_cast<size_t>(axis)] = value;
}

void acceleration(Vec3 g) {
    auto& s = detail::state();
    // The flag makes Input::acceleration prefer this value over any sensor, at once and until
    // reset.
    s.accelerationInjected = true;
    s.injectedAcceleration = g;
}

}  // namespace engine::input::inject
