/*
 * Turns fingers on the screen into a stick vector for the game. Enabled joysticks keep themselves
 * in one shared list, and the per-frame update walks it and calls step() on each. A step either
 * follows the finger that already holds the stick or looks for a new one inside the grab area,
 * then derives the axis from the knob's offset to its origin. Both points are kept in screen
 * pixels, and they count only while a finger is held.
 */
#include "engine/input/OnScreenJoystick.hpp"

#include <algorithm>
#include <vector>

#include "engine/data/Reflect.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/InputState.hpp"

namespace engine {
namespace {

std::vector<OnScreenJoystick*>& live() {
    static std::vector<OnScreenJoystick*> list;
    return list;
}

Vec2 screen() {
    return {static_cast<float>(device::screenWidth()), static_cast<float>(device::screenHeight())};
}

}  // namespace

void OnScreenJoystick::OnEnable() {
    auto& l = live();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void OnScreenJoystick::OnDisable() {
    std::erase(live(), this);
    release();
}

Vec2 OnScreenJoystick::centerPosition() const {
    Vec2 s = screen();
    return isTouching() ? origin_ : Vec2{center.x * s.x, center.y * s.y};
}

Vec2 OnScreenJoystick::knobPosition() const { return isTouching() ? knob_ : centerPosition(); }

void OnScreenJoystick::release() {
    finger_ = kNoFinger;
    axis_ = {};
}

void OnScreenJoystick::step() {
    if (!enable || !useTouch) {
        release();
        return;
    }
    const auto& touches = Input::touches();
    if (isTouching()) {
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == finger_; });
        if (it == touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
            release();
            return;
        }
        knob_ = it->position;
    } else {
        Vec2 s = screen();
        Rect area{touchArea.x * s.x, touchArea.y * s.y, touchArea.width * s.x, touchArea.height * s.y};
        for (const Touch& t : touches) {
            // Only a touch that began this frame can grab, so a finger sliding in from outside
            // never takes the stick.
            if (!t.newThisFrame || t.phase == TouchPhase::Ended || !area.contains(t.position)) continue;
            finger_ = t.fingerId;
            origin_ = floating ? t.position : Vec2{center.x * s.x, center.y * s.y};
            knob_ = t.position;
            break;
        }
        if (!isTouching()) return;
    }
    // With radius 100, a finger 50 pixels right of the origin gives (0.5, 0); one 250 pixels right
    // gives (2.5, 0), which is cut to (1, 0). A radius of zero gives a zero axis instead of a
    // division by zero.
    Vec2 v = radius > 0 ? (knob_ - origin_) / radius : Vec2{};
    if (v.length() > 1) v = v.normalized();
    axis_ = v.length() < deadZone ? Vec2{} : v;
    // Keep the drawn knob on the rim when the finger goes past it.
    if ((knob_ - origin_).length() > radius) knob_ = origin_ + (knob_ - origin_).normalized() * radius;
}

void reflect(TypeBuilder<OnScreenJoystick>& t) {
    t.field("enable", &OnScreenJoystick::enable)
        .field("useTouch", &OnScreenJoystick::useTouch)
        .field("touchArea", &OnScreenJoystick::touchArea)
        .field("radius", &OnScreenJoystick::radius)
        .field("floating", &OnScreenJoystick::floating)
        .field("center", &OnScreenJoystick::center)
        .field("deadZone", &OnScreenJoystick::deadZone);
}

namespace input::detail {

void updateOnScreenJoysticks() {
    // Walks a snapshot, so the list may change without upsetting the loop.
    auto copy = live();
    for (OnScreenJoystick* j : copy) j->step();
}

void resetJoysticks() {
    for (OnScreenJoystick* j : live()) j->step();
}

}  // namespace input::detail
}  // namespace engine
