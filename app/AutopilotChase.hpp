#pragma once
// The chase of level 7: there is nothing to fetch and no way out, only the
// black fish that come until the fifth catch moves the level on. The autopilot
// swims upstream as the story asks, to the world's edge, and lets them come.

#include <optional>

#include "engine/core/Math.hpp"

namespace app::autopilot_chase {

/// In a chase scene, where to swim now (the world's edge upstream); otherwise nothing.
std::optional<engine::Vec2> target(engine::Vec2 fish);

}  // namespace app::autopilot_chase
