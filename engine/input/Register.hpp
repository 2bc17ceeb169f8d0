#pragma once
// The input module's component types and its place in the frame.

#include <filesystem>

namespace engine {

/// Registers OnScreenJoystick and TouchGestureController with the type registry.
void registerInputTypes();

namespace input {
/// Hands every SDL event to handleEvent and runs beginFrame with the frame's unscaled delta as the
/// first BeginFrame hook. Call once, after init.
void install();
}  // namespace input

}  // namespace engine
