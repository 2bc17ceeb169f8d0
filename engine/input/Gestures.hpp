#pragma once
// The touch-gesture library: touch start, touch held, touch up and swipe,
// raised from this frame's touches (fingers and the mouse's left button) when
// gestures::deliver runs, which the TouchGestureController component does right
// after the input pump's Update. Positions are screen pixels, origin bottom-left.
//
// Touch held and swipe follow the oldest finger still down.
// Swipe: raised on every frame that finger moves while it is at least
// kSwipeMinDistanceInches from where it went down and moves at least
// kSwipeMinSpeedInchesPerSecond. The direction is that frame's movement:
// within kSwipeAngleDegrees of an axis it is left, right, up or down, otherwise
// other. None is never raised; it exists for listeners that store a direction.

#include <functional>

#include "engine/core/Math.hpp"

namespace engine::gestures {

enum class SwipeDirection { None, Left, Right, Up, Down, Other };

inline constexpr float kSwipeMinDistanceInches = 0.15f;
inline constexpr float kSwipeMinSpeedInchesPerSecond = 1.5f;
inline constexpr float kSwipeAngleDegrees = 30.0f;

/// A finger went down: its position and the number of fingers now down (1 for the first).
using TouchStartFn = std::function<void(Vec2 position, int fingerCount)>;
/// Every frame after the first while a finger is down: the oldest finger's position.
using TouchHeldFn = std::function<void(Vec2 position)>;
/// A finger lifted: its position and the number of fingers down before it lifted (1 for the last).
using TouchUpFn = std::function<void(Vec2 position, int fingerCount)>;
using SwipeFn = std::function<void(Vec2 position, SwipeDirection direction)>;

/// Each returns an id for removeListener.
int onTouchStart(TouchStartFn fn);
int onTouchHeld(TouchHeldFn fn);
int onTouchUp(TouchUpFn fn);
int onSwipe(SwipeFn fn);
void removeListener(int id);

/// The global switch; off, nothing is raised and fingers already down are forgotten.
void setEnabled(bool enabled);
bool enabled();

/// Raises this frame's events, in the order starts, held, swipes, ups; once per frame (a second
/// call in the same frame does nothing).
void deliver();

const char* swipeDirectionName(SwipeDirection d);

}  // namespace engine::gestures
