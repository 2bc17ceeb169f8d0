#pragma once
// The one input layer of the game: keyboard, gamepad, the on-screen joystick
// and touch gestures become one InputType event per stick and frame
// (GetInput(0)) and a steering vector per stick (thumbstick_left). A
// process-wide singleton, pumped once per frame by InputUpdater; the touch
// gestures arrive after the pump and may overwrite what it produced.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/Gestures.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {
class Object;
class Routine;
class OnScreenJoystick;
}  // namespace engine

/// The abstract event of one frame; scenes and saves never store it, consumers compare it.
enum class InputType : int32_t {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    button0Down = 4,
    button0Move = 5,
    button0Up = 6,
    button1Down = 7,
    button1Move = 8,
    button1Up = 9,
    button2Down = 10,
    button2Move = 11,
    button2Up = 12,
    button3Down = 13,
    button3Move = 14,
    button3Up = 15,
    Pause = 16,
    buttonR1 = 17,
    buttonL1 = 18,
    buttonL2 = 19,
    None = 20,
};

/// How touches are read; the current one is the top of MenuInput's scheme stack.
/// EOF_ is the end marker ("EOF" in data; the bare name is a C library macro).
enum class TouchScheme : int32_t {
    Null = 0,
    Guide = 1,
    Focus = 2,
    SlideH = 3,
    Interact = 4,
    Simple = 5,
    EOF_ = 6
};

/// "button1Down", "None" ...; the names scenes and log lines use.
const char* inputTypeName(InputType t);
const char* touchSchemeName(TouchScheme s);

/// One joystick's button key codes; only cross, circle and square are read.
struct PS4GamePadKey {
    engine::KeyCode cross = engine::KeyCode::None;
    engine::KeyCode circle = engine::KeyCode::None;
    engine::KeyCode square = engine::KeyCode::None;
    engine::KeyCode options = engine::KeyCode::None;
    engine::KeyCode L1 = engine::KeyCode::None;
    engine::KeyCode R1 = engine::KeyCode::None;
    engine::KeyCode Button8 = engine::KeyCode::None;
    engine::KeyCode Button9 = engine::KeyCode::None;
};

/// One joystick's engine axis names; the triggers are not read.
struct InputAxisName {
    std::string LeftstickHorizontal;
    std::string LeftstickVertical;
    std::string DpadHorizontal;
    std::string DpadVertical;
    std::string LeftTrigger;
    std::string RightTrigger;
};

/// Kept for the save of touch history the game never made.
struct TouchTime {
    engine::Vec2 position;
    float timeStamp = 0;
};

class MenuInput {
public:
    static constexpr int kSticks = 4;

    float criticalValue = 0.2f;
    engine::Handle<engine::OnScreenJoystick> joystick;
    int32_t mainStickId = 1;
    int32_t maxInputCount = 4;
    std::array<int32_t, kSticks> stickIdForPlayer{};
    std::array<bool, kSticks> canMoveX{true, true, true, true};
    std::array<bool, kSticks> canMoveY{true, true, true, true};
    std::array<bool, kSticks> isButtonDown{};
    float xAxis = 0;
    float yAxis = 0;
    /// Per stick (index = stick number - 1): this frame's steering vector, y up.
    std::array<engine::Vec2, kSticks> thumbstick_left{};
    /// Per stick: level time (seconds) of the last direction step or re-arm.
    static inline std::array<float, kSticks> timeOfLastChange{};
    float scaleFactor = 1;
    std::array<InputType, kSticks> keyCode{InputType::None, InputType::None, InputType::None,
                                           InputType::None};
    std::array<PS4GamePadKey, kSticks> gamePadKeys{};
    std::array<InputAxisName, kSticks> InputAxisNames{};
    std::map<std::string, TouchScheme> dictSceneTouchSceme;
    std::vector<TouchScheme> stackTouchSchemes;
    bool blocking = false;
    std::vector<std::vector<engine::Handle<engine::Object>>> touchObjects;
    /// Index in the top touch group of the object the current touch chose; negative when none.
    int32_t touchObjectIndex = -1;
    bool touching = false;
    bool existTouchKeyCode = false;
    /// Screen pixels (origin bottom-left) where the touch started: the floating stick's centre.
    engine::Vec2 origin;
    float dpi = 220;
    /// Floating stick radius, screen pixels.
    float joystickRatius = 63;
    /// Screen pixels after which a touch counts as moved.
    float touchMoveThreshold = 9;
    bool touchMoved = false;
    /// Real seconds since start-up of the last swipe step.
    float slideTime = 0;
    float slideInterval = 0.25f;
    engine::Vec2 slideBase;

    /// The singleton, built on first use.
    static MenuInput& inst();
    /// Drops the singleton and the static stamps so the next inst() builds a fresh one (tests).
    static void resetForTests();

    /// This frame's event of a stick (1..4); 0 means mainStickId.
    InputType GetInput(int32_t stickID) const;
    /// Rebinds the on-screen joystick and rebuilds the per-stick key codes and axis names.
    void Refresh();
    /// Polls the sticks for this frame; the input pump calls it once per frame.
    void UpdateInput();
    void ResetInput();
    /// The touch scheme a scene starts with (Guide for scenes not in the table).
    void setupScene(const std::string& sceneName);

    /// The top of the scheme stack (Null pushed first when empty).
    TouchScheme touchScheme();
    /// Clears the scheme stack and the touch groups, then pushes ts.
    void setTouchScheme(TouchScheme ts);
    void pushTouchScheme(TouchScheme ts);
    /// Pops only when ts is on top.
    void popTouchScheme(TouchScheme ts);
    void blockCurrentScheme();
    void unblockCurrentScheme();

    /// Pushes a touch group; objects live on a screen canvas of this scale factor.
    void registerTouchObjects(const std::vector<engine::Object*>& gs, float canvasScaleFactor);
    /// Removes the top group.
    void unregisterTouchObjects();
    /// Removes these objects from the top group, and the group once it is empty.
    void unregisterTouchObjects(const std::vector<engine::Object*>& gs);

    void detectPressedKeyOrButton();
    /// The first stick (1..4) whose event is keyCode (any event for None); 0 when none.
    uint32_t getJoystickIdByInput(InputType keyCode);
    int32_t addPlayerForStick(int32_t stickID, bool isMain);

    /// Stores a touch event for stick 1; the first of a frame wins unless a later one overwrites.
    void setTouchInput(InputType touchKeyCode, bool overwrite);
    /// Chooses touchObjectIndex for a touch at a screen position (pixels, origin bottom-left).
    void calculateTouch(engine::Vec2 position);

    // The gesture handlers, subscribed when the singleton is built.
    void onTouchStart(engine::Vec2 position, int fingerCount);
    void onTouchHeld(engine::Vec2 position);
    void onTouchUp(engine::Vec2 position, int fingerCount);
    void onSwipe(engine::Vec2 position, engine::gestures::SwipeDirection direction);

private:
    MenuInput();
    InputType stepStick(int s);
    InputType rawEvents(int p, engine::Vec2 v);
    InputType padloomEvents(int p, engine::Vec2 v);
    void subscribeGestures();
    static engine::Routine endTouchAtEndOfFrame(int generation);

    static inline MenuInput* _instance = nullptr;
    // Listeners outlive a test's singleton; they only forward to the one they were made for.
    static inline int generation_ = 0;
    int myGeneration_ = 0;
};
