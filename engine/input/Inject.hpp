#pragma once
// Scripted input for headless runs, tests and the autopilot. Injected input
// goes through the same pending lists as SDL events, so it takes effect at the
// next input::beginFrame and reads exactly like a player's.

#include <string>
#include <string_view>

#include "engine/input/Controllers.hpp"
#include "engine/input/Input.hpp"

namespace engine::input::inject {

/// A key (or mouse / controller button by its key name) goes down or up; an unknown name is
/// logged and ignored, false. "JoystickButtonK" means controller 1's button K.
bool keyDown(std::string_view name);
bool keyUp(std::string_view name);
void keyDown(KeyCode code);
void keyUp(KeyCode code);

/// Holds a named axis at value (-1..1) until cleared; reads take effect at once, GetAxis and
/// GetAxisRaw both return it.
void axis(const std::string& name, float value);
void clearAxis(const std::string& name);

/// Moves the mouse to a screen position (pixels, origin bottom-left); a held left button drags its finger.
void mousePosition(Vec2 position);

/// A finger event at a screen position (pixels, origin bottom-left); phase Began, Moved or Ended.
void touch(int fingerId, Vec2 position, TouchPhase phase);

/// Controller number (1..4) button index (0..19, see KeyCode.hpp) goes down or up. A controller
/// number without a device becomes a virtual controller.
void controllerButton(int controller, int button, bool down);
/// Holds a controller axis at a value (sticks -1..1, triggers 0..1) until set again.
void controllerAxis(int controller, ControllerAxis axis, float value);

/// Device acceleration in g, replacing the sensor until reset.
void acceleration(Vec3 g);

}  // namespace engine::input::inject
