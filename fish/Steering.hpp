#pragma once
// Turning helpers shared by the fish behaviours. Headings are degrees about the
// screen normal; a fish's heading is its transform's rotation.

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"

namespace fish_steering {

/// The heading of a direction, degrees.
inline float headingOf(engine::Vec2 v) { return std::atan2(v.y, v.x) * engine::kRad2Deg; }

/// Turns from `from` towards `to` along the shorter way by the fraction t (clamped to 0..1).
inline float turnTowards(float from, float to, float t) {
    return from + engine::math::deltaAngle(from, to) * engine::math::clamp01(t);
}

/// The point of a rectangle nearest to p (p itself when inside).
inline engine::Vec2 closestPoint(const engine::Rect& r, engine::Vec2 p) {
    return {std::clamp(p.x, r.xMin(), r.xMax()), std::clamp(p.y, r.yMin(), r.yMax())};
}

}  // namespace fish_steering
