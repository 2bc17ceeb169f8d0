#pragma once
// What the autopilot must keep clear of: black fish (their patrol circles and
// the reach of their sight around them), shock areas that never switch off,
// and blinking hazards, which it crosses only when they have just gone off.
// Gates need nothing here: a gate a script opens drops its collider, and the
// grid, sampled again every few seconds, finds the way through.

#include <optional>
#include <vector>

#include "engine/core/Math.hpp"

namespace app {

class NavGrid;

namespace autopilot_danger {

/// Whether planning must avoid the point (world units).
bool blocks(engine::Vec2 p);
/// The stick direction made safe for this frame: away from a black fish that is close,
/// and zero while the next stretch would enter a blinking hazard that is on or about to be.
engine::Vec2 adjust(engine::Vec2 fish, engine::Vec2 dir);
/// Once a frame: notes when blinking hazards switch off.
void observe();
/// With no path to the target (a closed gate): the way to the reachable point nearest it on
/// the straight line, so the fish waits at the gate instead of swimming blind.
std::optional<std::vector<engine::Vec2>> pathTowards(const NavGrid& grid, engine::Vec2 from, engine::Vec2 to);
/// Forgets what it watched (a new scene).
void reset();

}  // namespace autopilot_danger
}  // namespace app
