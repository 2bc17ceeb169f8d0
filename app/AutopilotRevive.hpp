#pragma once
// A partner fish that was following and got killed (a spark, a black fish's light) lies grey
// where it fell, still counted among the followers; it follows again only once the main fish
// swims up to it. Until then its flower cannot open, so the autopilot goes back for it first.

#include <optional>

#include "engine/core/Math.hpp"

class FishController;

namespace app::autopilot_revive {

/// Where the nearest fallen follower of `main` lies, seen from `from`.
std::optional<engine::Vec2> fallenFollower(const FishController& main, engine::Vec2 from);

}  // namespace app::autopilot_revive
