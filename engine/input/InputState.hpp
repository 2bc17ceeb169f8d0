#pragma once
// The device state behind Input, shared by the files of this module only.
// Events collect into pending lists; beginFrame applies them in arrival order
// so a press and release inside one frame still reads as a press.

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_sensor.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/input/Controllers.hpp"
#include "engine/input/Input.hpp"

namespace engine::input::detail {

struct PendingKey {
    KeyCode code;
    bool down;
};

struct PendingTouch {
    int id;
    Vec2 position;
    TouchPhase phase;  // Began, Moved or Ended
};

struct ControllerSlot {
    bool present = false;
    bool injected = false;  // fed by the injection API, no SDL device behind it
    SDL_GameController* device = nullptr;
    SDL_JoystickID instance = -1;
    std::string name;
    std::array<float, kControllerAxisCount> liveAxes{};   // as the events left them
    std::array<float, kControllerAxisCount> frameAxes{};  // this frame's snapshot
    std::array<float, 2> injectedDpad{};                  // dpad x, y set by injection, added to the buttons
    bool hasAccelerometer = false;
    Vec3 acceleration;  // g
};

struct State {
    std::vector<PendingKey> pendingKeys;
    /// A finger (not the mouse's) has touched the screen since the start.
    bool touchUsed = false;
    std::array<uint8_t, kKeyCodeCount> held{}, down{}, up{};
    // Keyboard keys that also press controller buttons (input settings "keyAliases"), and how
    // many of a button's keys are held.
    std::array<std::vector<KeyCode>, kKeyCodeCount> aliasTargets;
    std::array<uint8_t, kKeyCodeCount> aliasHeld{};
    // Controller buttons as the controllers alone pressed them (no aliases): the action library's view.
    std::array<uint8_t, kKeyCodeCount> padHeld{}, padDown{};

    std::vector<PendingTouch> pendingTouches;
    std::vector<Touch> touches;
    Vec2 liveMouse, mouse;
    bool mouseFingerDown = false;

    std::array<ControllerSlot, kMaxControllers> controllers;

    SDL_Sensor* accelSensor = nullptr;
    Vec3 sensorAcceleration;
    bool accelerationInjected = false;
    Vec3 injectedAcceleration;

    int frame = 0;
    float delta = 0;
    std::unordered_set<std::string> reported;  // problems already logged, see reportOnce
    bool sdlOpened = false;
};

State& state();
/// True the first time since the last reset a problem with this key is seen, so a query made every
/// frame with a bad name logs one line, not thirty a second.
bool reportOnce(const std::string& key);
/// Controller slot by number 1..4; null out of range.
ControllerSlot* slot(int number);
/// Marks a slot present for injected input; returns it (null out of range).
ControllerSlot* injectSlot(int number);

// Per-frame steps of the other files of this module, called by beginFrame in this order.
void advanceTimeline();
void updateAxes(float dt);
void updateGamepadPlayers();
void updateOnScreenJoysticks();

// Resets of the other files, called by input::reset.
void resetAxes();
void resetGamepad();
void resetGestures();
void resetTimeline();
void resetDevice();
void resetJoysticks();

/// Controller hot-plug, buttons, axes and sensors; true when the event was a controller's.
bool handleControllerEvent(const SDL_Event& event);
void openControllers();
void closeControllers();
/// Copies the live controller axes into this frame's snapshot and builds the dpad axes.
void snapshotControllers();

/// Loads the action map from assetsDir/input/actions.json; logs failures.
void loadDefaultActions(const std::filesystem::path& assetsDir);

}  // namespace engine::input::detail
