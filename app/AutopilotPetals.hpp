#pragma once
// The petals of a broken flower: each flies to its flower once the fish swims close, so the
// autopilot only has to pass by the ones still lying where they fell.

#include <optional>

#include "engine/core/Math.hpp"

namespace app::autopilot_petals {

/// The nearest petal not yet on its way to its flower, within `reach` world units of `from`.
std::optional<engine::Vec2> next(engine::Vec2 from, float reach);

}  // namespace app::autopilot_petals
