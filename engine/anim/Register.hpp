#pragma once

namespace engine {

/// Registers the animation components, their enums, the clip, controller and composition
/// loaders and the standard property bindings, and adds the frame pass that runs the animators.
void registerAnimTypes();

}  // namespace engine
