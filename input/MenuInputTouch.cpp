// The touch half of MenuInput: the gesture handlers turn touches into the
// same events buttons produce, a floating stick on stick 1, and the choice of
// one registered touch object, according to the current touch scheme.

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/Input.hpp"
#include "input/MenuInput.hpp"

using engine::Vec2;
using engine::gestures::SwipeDirection;

namespace {

// The central tap area of SlideH, fractions of the screen.
constexpr float kCentreLeft = 0.2f, kCentreRight = 0.8f;
constexpr float kCentreBottom = 0.15f, kCentreTop = 0.85f;
// A Focus / Interact tap chooses an object within this fraction of the screen height (times the canvas
// scale).
constexpr float kTouchReach = 0.15f;

float screenW() { return static_cast<float>(engine::device::screenWidth()); }
float screenH() { return static_cast<float>(engine::device::screenHeight()); }

}  // namespace

// The chosen object stays readable for the rest of the frame in which the finger lifts.
engine::Routine MenuInput::endTouchAtEndOfFrame(int generation) {
    co_await engine::endOfFrame();
    if (!_instance || _instance->myGeneration_ != generation) co_return;
    _instance->touching = false;
    _instance->touchObjectIndex = -1;
}

void MenuInput::setTouchInput(InputType touchKeyCode, bool overwrite) {
    if (existTouchKeyCode && !overwrite) {
        engine::log::info(std::string("touchKeyCode=") + inputTypeName(touchKeyCode) + " blocked " +
                          std::to_string(engine::Time::frameCount));
        return;
    }
    keyCode[0] = touchKeyCode;
    existTouchKeyCode = true;
}

void MenuInput::calculateTouch(Vec2 position) {
    if (touchObjects.empty()) {
        touchObjectIndex = -1;
        return;
    }
    switch (touchScheme()) {
        case TouchScheme::Focus:
        case TouchScheme::Interact: {
            const auto& group = touchObjects.back();
            float best = screenW() + screenH();
            int bestIndex = -1;
            for (size_t i = 0; i < group.size(); ++i) {
                engine::Object* o = group[i].get();
                if (!o) continue;
                engine::Vec3 p = o->transform().position();
                float d = Vec2::distance(Vec2{p.x, p.y}, position);
                if (d < best) {
                    best = d;
                    bestIndex = static_cast<int>(i);
                }
            }
            touchObjectIndex = best < scaleFactor * kTouchReach * screenH() ? bestIndex : -1;
            break;
        }
        case TouchScheme::SlideH: {
            float w = screenW(), h = screenH();
            bool inside = position.x >= kCentreLeft * w && position.x < kCentreRight * w &&
                          position.y >= kCentreBottom * h && position.y < kCentreTop * h;
            touchObjectIndex = inside ? 0 : -1;
            break;
        }
        case TouchScheme::Null:
        case TouchScheme::Guide:
        case TouchScheme::Simple:
        case TouchScheme::EOF_:
            break;
    }
}

void MenuInput::onTouchStart(Vec2 position, int fingerCount) {
    if (blocking) return;
    if (fingerCount <= 1) {
        touchMoved = false;
        touching = true;
        origin = slideBase = position;
    }
    switch (touchScheme()) {
        case TouchScheme::Guide:
        case TouchScheme::Simple:
            setTouchInput(InputType::button1Down, engine::Input::touchCount() > 1);
            break;
        case TouchScheme::Focus:
        case TouchScheme::Interact:
            calculateTouch(position);
            if (touchObjectIndex >= 0) setTouchInput(InputType::button1Down, false);
            break;
        case TouchScheme::SlideH:
        case TouchScheme::Null:
        case TouchScheme::EOF_:
            break;
    }
}

void MenuInput::onTouchHeld(Vec2 position) {
    if (blocking) return;
    if (engine::Input::touchCount() > 1) return;
    const bool movedBefore = touchMoved;
    Vec2 v = position - origin;
    if (v.length() > touchMoveThreshold) touchMoved = true;
    if (touchScheme() != TouchScheme::Guide) return;
    if (!touchMoved) {
        setTouchInput(InputType::button1Move, false);
        return;
    }
    Vec2 stick = v / joystickRatius;
    thumbstick_left[0] = stick;
    xAxis = stick.x;
    yAxis = stick.y;
    if (!movedBefore)
        setTouchInput(InputType::button1Up, true);  // ends the press the touch start began
    else
        setTouchInput(InputType::None, false);
    // The centre trails the finger, so turning back answers at once; on the frame the finger
    // passes the rim the vector is longer than 1.
    if (v.length() > joystickRatius) origin = position - v.normalized() * joystickRatius;
}

void MenuInput::onSwipe(Vec2 position, SwipeDirection direction) {
    if (blocking) return;
    if (touchScheme() != TouchScheme::SlideH) return;
    float dx = position.x - slideBase.x;
    if (std::fabs(dx) < touchMoveThreshold) return;
    float now = static_cast<float>(engine::Time::realtimeSinceStartup);
    if (now - slideTime < slideInterval) return;
    // A page follows the finger: a rightward swipe shows the page on the left. slideBase stays
    // put after a step, so a long swipe steps again every slideInterval.
    if (direction == SwipeDirection::Right && dx > 0) {
        setTouchInput(InputType::Left, false);
        slideTime = now;
        return;
    }
    if (direction == SwipeDirection::Left && dx < 0) {
        setTouchInput(InputType::Right, false);
        slideTime = now;
        return;
    }
    slideBase = position;
}

void MenuInput::onTouchUp(Vec2 position, int fingerCount) {
    if (blocking) return;
    if (fingerCount == 1) engine::routines::start(nullptr, endTouchAtEndOfFrame(myGeneration_));
    switch (touchScheme()) {
        case TouchScheme::Guide:
            if (!touchMoved) setTouchInput(InputType::button1Up, true);
            break;
        case TouchScheme::Focus:
            if (touchObjectIndex >= 0) setTouchInput(InputType::button1Up, false);
            break;
        case TouchScheme::SlideH:
            if (!touchMoved) {
                calculateTouch(position);
                setTouchInput(touchObjectIndex >= 0 ? InputType::button1Down : InputType::button0Down, false);
            }
            break;
        case TouchScheme::Interact:
            if (touchObjectIndex >= 0) setTouchInput(InputType::button1Up, true);
            break;
        case TouchScheme::Simple:
            if (!touchMoved) setTouchInput(InputType::button1Up, false);
            break;
        case TouchScheme::Null:
        case TouchScheme::EOF_:
            break;
    }
}
