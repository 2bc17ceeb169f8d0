/*
 * Turns sticks, pads, arrow keys and an on-screen joystick into at most one InputType per stick
 * and poll. UpdateInput runs stepStick for each polled stick; it re-arms held directions, merges
 * the axes into a steering vector and passes that to padloomEvents or rawEvents, and GetInput
 * reads the stored result. Both event functions share canMoveX, canMoveY and timeOfLastChange, so
 * a held direction repeats at intervals instead of firing every frame. Gesture listeners act on
 * the same instance, which also keeps the stacks of touch schemes and touch groups. While blocking
 * is set, UpdateInput does nothing.
 */
#include "input/MenuInput.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "input/PadloomTest.hpp"

using engine::Input;
using engine::KeyCode;
using engine::Vec2;

namespace {

// A held direction steps again after this many seconds of level time.
constexpr float kRepeatSeconds = 0.3f;
// Stick deflection that counts as a direction step on the raw branch.
constexpr float kStepThreshold = 0.8f;
// Stick deflection under which a direction re-arms.
constexpr float kRestThreshold = 0.1f;
// Floating stick radius and move threshold as fractions of an inch.
constexpr float kStickRadiusInches = 0.28f;
constexpr float kMoveThresholdInches = 0.04f;

KeyCode keyByName(const std::string& name) { return engine::keyCodeFromName(name).value_or(KeyCode::None); }

}  // namespace

const char* inputTypeName(InputType t) {
    switch (t) {
        case InputType::Up:
            return "Up";
        case InputType::Down:
            return "Down";
        case InputType::Left:
            return "Left";
        case InputType::Right:
            return "Right";
        case InputType::button0Down:
            return "button0Down";
        case InputType::button0Move:
            return "button0Move";
        case InputType::button0Up:
            return "button0Up";
        case InputType::button1Down:
            return "button1Down";
        case InputType::button1Move:
            return "button1Move";
        case InputType::button1Up:
            return "button1Up";
        case InputType::button2Down:
            return "button2Down";
        case InputType::button2Move:
            return "button2Move";
        case InputType::button2Up:
            return "button2Up";
        case InputType::button3Down:
            return "button3Down";
        case InputType::button3Move:
            return "button3Move";
        case InputType::button3Up:
            return "button3Up";
        case InputType::Pause:
            return "Pause";
        case InputType::buttonR1:
            return "buttonR1";
        case InputType::buttonL1:
            return "buttonL1";
        case InputType::buttonL2:
            return "buttonL2";
        case InputType::None:
            return "None";
    }
    return "None";
}

const char* touchSchemeName(TouchScheme s) {
    switch (s) {
        case TouchScheme::Null:
            return "Null";
        case TouchScheme::Guide:
            return "Guide";
        case TouchScheme::Focus:
            return "Focus";
        case TouchScheme::SlideH:
            return "SlideH";
        case TouchScheme::Interact:
            return "Interact";
        case TouchScheme::Simple:
            return "Simple";
        case TouchScheme::EOF_:
            return "EOF";
    }
    return "Null";
}

MenuInput::MenuInput()
    : dictSceneTouchSceme{
          {"about_meun1_port", TouchScheme::Simple}, {"about_meun_port", TouchScheme::Simple},
          {"about_meun1", TouchScheme::Simple},      {"about_meun", TouchScheme::Simple},
          {"LogoScene", TouchScheme::Simple},        {"LevelSelectScene2_x1", TouchScheme::Focus},
          {"LevelSelectScene2", TouchScheme::Focus}} {}

MenuInput& MenuInput::inst() {
    if (!_instance) {
        _instance = new MenuInput();
        MenuInput& m = *_instance;
        // The generation has to be set before subscribeGestures, which copies it into the
        // listeners.
        m.myGeneration_ = ++generation_;
        m.maxInputCount = 1;
        float density = engine::device::dpi();
        // A density of 0 or less is ignored and the default of 220 stays, which gives a stick
        // radius of 61.6 pixels and a move threshold of 8.8.
        if (density > 0) m.dpi = density;
        m.joystickRatius = m.dpi * kStickRadiusInches;
        m.touchMoveThreshold = m.dpi * kMoveThresholdInches;
        m.subscribeGestures();
        m.Refresh();
    }
    return *_instance;
}

// generation_ is not reset: listeners of the dropped instance carry the old number and must not
// match the next one. The stamps are static, so deleting the instance does not clear them.
void MenuInput::resetForTests() {
    delete _instance;
    _instance = nullptr;
    timeOfLastChange = {};
}

void MenuInput::subscribeGestures() {
    // Never unsubscribed: the layer lives for the whole run. A listener made for an
    // instance that a test has since dropped does nothing.
    int gen = myGeneration_;
    // Looks the instance up at call time instead of keeping a pointer that resetForTests would
    // leave dangling. After a reset, listeners made with generation 1 find generation 2 and get
    // null, so a gesture is not handled twice.
    auto live = [gen]() -> MenuInput* {
        return _instance && _instance->myGeneration_ == gen ? _instance : nullptr;
    };
    engine::gestures::onTouchStart([live](Vec2 p, int c) {
        if (MenuInput* m = live()) m->onTouchStart(p, c);
    });
    engine::gestures::onTouchHeld([live](Vec2 p) {
        if (MenuInput* m = live()) m->onTouchHeld(p);
    });
    engine::gestures::onTouchUp([live](Vec2 p, int c) {
        if (MenuInput* m = live()) m->onTouchUp(p, c);
    });
    engine::gestures::onSwipe([live](Vec2 p, engine::gestures::SwipeDirection d) {
        if (MenuInput* m = live()) m->onSwipe(p, d);
    });
}

InputType MenuInput::GetInput(int32_t stickID) const {
    int32_t id = stickID == 0 ? mainStickId : stickID;
    if (id < 1 || id > kSticks) return InputType::None;
    return keyCode[static_cast<size_t>(id - 1)];
}

void MenuInput::Refresh() {
    keyCode.fill(InputType::None);
    if (engine::Object* o = engine::Object::Find("MainJoystick"))
        if (auto* j = o->GetComponent<engine::OnScreenJoystick>()) joystick = j;
    for (int n = 1; n <= kSticks; ++n) {
        std::string js = "Joystick" + std::to_string(n);
        std::string num = std::to_string(n);
        PS4GamePadKey& k = gamePadKeys[static_cast<size_t>(n - 1)];
        k.cross = keyByName(js + "Button0");
        k.circle = keyByName(js + "Button1");
        k.square = keyByName(js + "Button2");
        k.options = keyByName(js + "Button7");
        k.L1 = keyByName(js + "Button4");
        k.R1 = keyByName(js + "Button5");
        k.Button8 = keyByName(js + "Button8");
        k.Button9 = keyByName(js + "Button9");
        InputAxisName& a = InputAxisNames[static_cast<size_t>(n - 1)];
        a.LeftstickHorizontal = "leftstick" + num + "horizontal";
        a.LeftstickVertical = "leftstick" + num + "vertical";
        a.DpadHorizontal = "dpad" + num + "_horizontal";
        a.DpadVertical = "dpad" + num + "_vertical";
        a.LeftTrigger = "joystick" + num + "_left_trigger";
        a.RightTrigger = "joystick" + num + "_right_trigger";
    }
}

void MenuInput::UpdateInput() {
    if (blocking) return;
    existTouchKeyCode = false;
    // The field is public, so it is held to 0..4 to keep the index inside the arrays. inst() sets
    // it to 1, which leaves sticks 2 to 4 unpolled until it is raised.
    int count = std::clamp(maxInputCount, 0, kSticks);
    for (int s = 1; s <= count; ++s) keyCode[static_cast<size_t>(s - 1)] = stepStick(s);
}

namespace {

struct ButtonEvents {
    InputType down, up, held;
};

// A button as the stick's event: its press, its release, or its hold after a press seen here.
bool buttonEvent(bool pressed, bool released, bool held, bool& isDown, ButtonEvents e, InputType& out) {
    if (pressed) {
        isDown = true;
        out = e.down;
        return true;
    }
    if (released) {
        isDown = false;
        out = e.up;
        return true;
    }
    // isDown comes from an earlier polled press; while it is false, a button that is simply down
    // gives no event.
    if (held && isDown) {
        out = e.held;
        return true;
    }
    return false;
}

// A direction fires once, then waits until the stick is re-armed.
bool stepEvent(bool& armed, float& lastChange, float now, InputType dir, InputType& out) {
    // Returning false lets the caller go on to its later checks, so a direction held down does not
    // hide the other axis or the buttons.
    if (!armed) return false;
    armed = false;
    lastChange = now;
    out = dir;
    return true;
}

// Guards the dereferences of instance and player in stepStick and padloomEvents, so all three
// conditions are needed.
bool padloomActive() {
    return PadloomTest::mUsePadloom && PadloomTest::instance && PadloomTest::instance->player;
}

}  // namespace

// s is the stick number, 1..4, and p its array index. Re-arming has to come before the event
// functions: a direction held since a step at 1.0 s is re-armed on the first frame past 1.3 s and
// fires again in that same call.
InputType MenuInput::stepStick(int s) {
    const size_t p = static_cast<size_t>(s - 1);
    const float now = engine::Time::timeSinceLevelLoad;

    // The stamps outlive the scene while level time starts again at 0: a stamp from the
    // future belongs to the previous scene and must not hold the repeat back.
    if (now - timeOfLastChange[p] > kRepeatSeconds || now < timeOfLastChange[p]) {
        // Both axes share one stamp: a vertical step at 1.2 s moves the repeat of a horizontal
        // direction held since 1.0 s to after 1.5 s.
        if (!canMoveX[p]) {
            canMoveX[p] = true;
            timeOfLastChange[p] = now;
        }
        if (!canMoveY[p]) {
            canMoveY[p] = true;
            timeOfLastChange[p] = now;
        }
    }

    const bool library = padloomActive();
    Vec2 stick, dpad;
    if (library) {
        const engine::gamepad::Player& pl = *PadloomTest::instance->player;
        stick = dpad = Vec2{pl.GetAxis("Horizontal"), pl.GetAxis("Vertical")};
    } else {
        const InputAxisName& a = InputAxisNames[p];
        // Sticks report y down, the pad y up.
        stick = Vec2{Input::GetAxis(a.LeftstickHorizontal), -Input::GetAxis(a.LeftstickVertical)};
        dpad = Vec2{Input::GetAxis(a.DpadHorizontal), Input::GetAxis(a.DpadVertical)};
    }

    // Each component takes the larger deflection, the stick's on a tie: stick (0.3, -0.9) with pad
    // (1, 0) gives (1, -0.9).
    Vec2 v{std::fabs(dpad.x) > std::fabs(stick.x) ? dpad.x : stick.x,
           std::fabs(dpad.y) > std::fabs(stick.y) ? dpad.y : stick.y};
    thumbstick_left[p] = v;

    if (s == mainStickId) {
        if (engine::OnScreenJoystick* j = joystick.get()) {
            Vec2 jv = j->axisValue();
            // A length of about 0.03 or less counts as untouched, so an idle on-screen joystick
            // does not wipe out the gamepad's vector.
            if (jv.sqrLength() > 0.001f) v = jv;
        }
        xAxis = v.x;
        yAxis = v.y;
        thumbstick_left[p] = v;
    }

    return library ? padloomEvents(static_cast<int>(p), v) : rawEvents(static_cast<int>(p), v);
}

// The order of the checks is the priority, and the first event ends the call: circle, horizontal,
// vertical, cross, square. A stick pushed from rest to (0.9, 0.9) therefore gives Right in one
// frame and Up in the next, when the horizontal axis is disarmed and falls through.
InputType MenuInput::rawEvents(int pi, Vec2 v) {
    const size_t p = static_cast<size_t>(pi);
    const PS4GamePadKey& k = gamePadKeys[p];
    const InputAxisName& a = InputAxisNames[p];
    const float now = engine::Time::timeSinceLevelLoad;

    auto button = [&](KeyCode code, InputType down, InputType up, InputType held, InputType& out) {
        return buttonEvent(Input::GetKeyDown(code), Input::GetKeyUp(code), Input::GetKey(code),
                           isButtonDown[p], {down, up, held}, out);
    };
    auto step = [&](bool& armed, InputType dir, InputType& out) {
        return stepEvent(armed, timeOfLastChange[p], now, dir, out);
    };

    InputType out = InputType::None;
    if (button(k.circle, InputType::button1Down, InputType::button1Up, InputType::button1Move, out))
        return out;

    const float padX = Input::GetAxis(a.DpadHorizontal);
    const float padY = Input::GetAxis(a.DpadVertical);
    // Any pad deflection counts, while a stick has to pass 0.8. The arrow keys count only in the
    // frame they go down and belong to no particular stick.
    if (v.x > kStepThreshold || padX > 0 || Input::GetKeyDown(KeyCode::RightArrow)) {
        if (step(canMoveX[p], InputType::Right, out)) return out;
    }
    if (v.x < -kStepThreshold || padX < 0 || Input::GetKeyDown(KeyCode::LeftArrow)) {
        if (step(canMoveX[p], InputType::Left, out)) return out;
    }
    // The pad has to read exactly 0 as well. A pad value of 0.05 already steps above, yet lies
    // inside the rest band; without this test it would re-arm and step every second frame.
    if (v.x > -kRestThreshold && v.x < kRestThreshold && padX == 0) canMoveX[p] = true;
    if (v.y > kStepThreshold || padY > 0 || Input::GetKeyDown(KeyCode::UpArrow)) {
        if (step(canMoveY[p], InputType::Up, out)) return out;
    }
    if (v.y < -kStepThreshold || padY < 0 || Input::GetKeyDown(KeyCode::DownArrow)) {
        if (step(canMoveY[p], InputType::Down, out)) return out;
    }
    if (v.y > -kRestThreshold && v.y < kRestThreshold && padY == 0) canMoveY[p] = true;

    if (button(k.cross, InputType::button0Down, InputType::button0Up, InputType::button0Move, out))
        return out;
    if (button(k.square, InputType::button2Down, InputType::button2Up, InputType::button2Move, out))
        return out;
    return InputType::None;
}

// Call it only while padloomActive() is true, as the player is dereferenced at once. It keeps the
// order of rawEvents and adds further buttons at the end.
InputType MenuInput::padloomEvents(int pi, Vec2 v) {
    const size_t p = static_cast<size_t>(pi);
    const engine::gamepad::Player& pl = *PadloomTest::instance->player;
    const float now = engine::Time::timeSinceLevelLoad;

    auto button = [&](const char* action, InputType down, InputType up, InputType held, InputType& out) {
        return buttonEvent(pl.GetButtonDown(action), pl.GetButtonUp(action), pl.GetButton(action),
                           isButtonDown[p], {down, up, held}, out);
    };
    auto step = [&](bool& armed, InputType dir, InputType& out) {
        return stepEvent(armed, timeOfLastChange[p], now, dir, out);
    };

    InputType out = InputType::None;
    if (button("Submit", InputType::button1Down, InputType::button1Up, InputType::button1Move, out))
        return out;

    const float h = pl.GetAxis("Horizontal");
    const float vert = pl.GetAxis("Vertical");
    // Without the on-screen joystick v.x equals h, so the lower criticalValue of 0.2 decides: 0.5
    // on the library axis already steps. The 0.8 limit matters when the joystick has replaced v.
    if (v.x > kStepThreshold || h > criticalValue) {
        if (step(canMoveX[p], InputType::Right, out)) return out;
    }
    if (v.x < -kStepThreshold || h < -criticalValue) {
        if (step(canMoveX[p], InputType::Left, out)) return out;
    }
    if (v.x > -kRestThreshold && v.x < kRestThreshold && h == 0) canMoveX[p] = true;
    if (v.y > kStepThreshold || vert > criticalValue) {
        if (step(canMoveY[p], InputType::Up, out)) return out;
    }
    if (v.y < -kStepThreshold || vert < -criticalValue) {
        if (step(canMoveY[p], InputType::Down, out)) return out;
    }
    if (v.y > -kRestThreshold && v.y < kRestThreshold && vert == 0) canMoveY[p] = true;

    if (button("Cancle", InputType::button0Down, InputType::button0Up, InputType::button0Move, out))
        return out;
    if (button("XButton", InputType::button2Down, InputType::button2Up, InputType::button2Move, out))
        return out;
    if (button("YButton", InputType::button3Down, InputType::button3Up, InputType::button3Move, out))
        return out;
    if (pl.GetButtonDown("LB")) return InputType::buttonL1;
    if (pl.GetButtonDown("RB")) return InputType::buttonR1;
    if (pl.GetButtonDown("LeftStickButton") && h < 0) return InputType::buttonL2;
    return InputType::None;
}

// Clears the polled sticks' events and the chosen touch object, but leaves the direction arms, the
// stamps, the steering vectors and the scheme stack as they are.
void MenuInput::ResetInput() {
    int count = std::clamp(maxInputCount, 0, kSticks);
    for (int s = 0; s < count; ++s) keyCode[static_cast<size_t>(s)] = InputType::None;
    touchObjectIndex = -1;
    existTouchKeyCode = false;
}

void MenuInput::setupScene(const std::string& sceneName) {
    auto it = dictSceneTouchSceme.find(sceneName);
    setTouchScheme(it != dictSceneTouchSceme.end() ? it->second : TouchScheme::Guide);
}

// On an empty stack the Null stays behind as a real entry, so this read can change the stack.
TouchScheme MenuInput::touchScheme() {
    if (stackTouchSchemes.empty()) stackTouchSchemes.push_back(TouchScheme::Null);
    return stackTouchSchemes.back();
}

// Touch groups are dropped with the stack, so a scene's objects have to be registered after this
// call, not before. Unlike push and pop, it leaves blocking alone.
void MenuInput::setTouchScheme(TouchScheme ts) {
    stackTouchSchemes.clear();
    touchObjects.clear();
    stackTouchSchemes.push_back(ts);
}

// blocking is one flag for the whole stack, so a push also lifts a block made under the scheme
// below.
void MenuInput::pushTouchScheme(TouchScheme ts) {
    stackTouchSchemes.push_back(ts);
    unblockCurrentScheme();
}

void MenuInput::popTouchScheme(TouchScheme ts) {
    // A mismatch leaves blocking unchanged too. With Guide, Interact on the stack, popping Focus
    // does nothing and popping Interact returns to Guide.
    if (stackTouchSchemes.empty() || stackTouchSchemes.back() != ts) return;
    stackTouchSchemes.pop_back();
    unblockCurrentScheme();
}

void MenuInput::blockCurrentScheme() {
    blocking = true;
    // Polling has stopped, so an event left in keyCode would be read again every frame.
    ResetInput();
}

void MenuInput::unblockCurrentScheme() { blocking = false; }

// An empty list still pushes a group, so a later unregister without arguments has its match.
void MenuInput::registerTouchObjects(const std::vector<engine::Object*>& gs, float canvasScaleFactor) {
    scaleFactor = canvasScaleFactor;
    std::vector<engine::Handle<engine::Object>> group;
    group.reserve(gs.size());
    for (engine::Object* o : gs) group.emplace_back(o);
    touchObjects.push_back(std::move(group));
}

void MenuInput::unregisterTouchObjects() {
    if (!touchObjects.empty()) touchObjects.pop_back();
}

void MenuInput::unregisterTouchObjects(const std::vector<engine::Object*>& gs) {
    if (touchObjects.empty()) return;
    auto& top = touchObjects.back();
    for (engine::Object* o : gs) {
        auto it = std::find_if(top.begin(), top.end(), [o](const auto& h) { return h.get() == o; });
        if (it != top.end()) top.erase(it);
    }
    // Comes after the loop because top refers into touchObjects and would dangle once the group is
    // popped.
    if (top.empty()) touchObjects.pop_back();
}

void MenuInput::detectPressedKeyOrButton() {
    for (int k = 0; k < 20; ++k) {
        std::string name = "Joystick2Button" + std::to_string(k);
        if (Input::GetKeyDown(name)) engine::log::info("KeyCode down 2: " + name);
    }
}

uint32_t MenuInput::getJoystickIdByInput(InputType code) {
    for (int s = 1; s <= kSticks; ++s) {
        InputType e = keyCode[static_cast<size_t>(s - 1)];
        // With the events None, Up, None, Left, a search for Up gives 2, for None also 2, and for
        // Down 0.
        if (code == InputType::None ? e != InputType::None : e == code) return static_cast<uint32_t>(s);
    }
    return 0;
}

int32_t MenuInput::addPlayerForStick(int32_t stickID, bool isMain) {
    if (stickID == 0) return -1;
    if (isMain) {
        // Runs from the end so that no value is overwritten before it is copied. Adding main stick
        // 1 to 2, 3, 4, 0 gives 1, 2, 3, 4; a full list loses its last entry.
        for (size_t i = stickIdForPlayer.size() - 1; i > 0; --i)
            stickIdForPlayer[i] = stickIdForPlayer[i - 1];
        stickIdForPlayer[0] = stickID;
        return 0;
    }
    // A 0 marks a free slot, and the first one found is the player index: with 1, 2, 0, 0, stick 3
    // becomes player 2.
    for (size_t i = 0; i < stickIdForPlayer.size(); ++i) {
        if (stickIdForPlayer[i] == 0) {
            stickIdForPlayer[i] = stickID;
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}
