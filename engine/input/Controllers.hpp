#pragma once
// Game controllers through SDL's game-controller layer. Controllers take the
// numbers 1..4 in the order they are plugged in; a number freed by unplugging
// is reused by the next controller, so "Joystick1" stays the first pad a
// player picked up. Buttons feed the "JoystickNButtonK" key codes (index table
// in KeyCode.hpp), sticks, triggers and the pad feed the axes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {

/// The dpad is read as two axes built from its buttons: x right = +1, y up = +1.
/// The sticks keep SDL's directions: x right = +1, y down = +1. Triggers run 0..1.
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, DpadX, DpadY };
inline constexpr int kControllerAxisCount = 8;

/// "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger", "dpadx", "dpady" (ignoring case).
std::optional<ControllerAxis> controllerAxisFromName(std::string_view name);
std::string_view controllerAxisName(ControllerAxis axis);

namespace input {

/// Whether controller number (1..4) is plugged in (or fed by injection).
bool controllerConnected(int number);
/// Its name as SDL reports it; empty when none.
std::string controllerName(int number);
int controllerCount();
/// This frame's value of one axis of controller number (1..4), before any dead zone; 0 when absent.
float controllerAxis(int number, ControllerAxis axis);

/// Rumble: low and high motor strengths 0..1 for ms milliseconds on controller number (1..4),
/// or on every connected controller when number is 0. False when nothing could rumble.
bool vibrate(int controllerIndex, float low, float high, int ms);
/// The player's vibration strength 0..1 (0 turns rumble off); every request is scaled by it.
void setVibrationScale(float scale);
float vibrationScale();

struct VibrationRequest {
    int controller = 0;
    float low = 0, high = 0;
    int ms = 0;
};
/// The last request made through vibrate, whether or not a controller rumbled (for tests).
std::optional<VibrationRequest> lastVibration();

/// Adds SDL controller mappings from a gamecontrollerdb.txt; the number added, or -1 on failure.
int addControllerMappings(const std::filesystem::path& file);

}  // namespace input
}  // namespace engine
