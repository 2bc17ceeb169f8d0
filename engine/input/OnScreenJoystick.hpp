#pragma once
// The on-screen joystick ("MainJoystick" in the level scenes). Its `enable`
// flag is the game's "the player has control" switch, read by the fish, the
// level parts and the puzzles. With `useTouch` a finger that goes down inside
// `touchArea` grabs the stick and drags its knob; the UI draws it from
// centerPosition() and knobPosition().

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class OnScreenJoystick : public Component {
public:
    /// Off: the axis value is zero and a held finger is let go.
    bool enable = true;
    /// Whether fingers move the stick at all (otherwise it is only the enable flag).
    bool useTouch = false;
    /// Where a finger may grab the stick, viewport 0–1 from the bottom-left.
    Rect touchArea{0, 0, 0.5f, 1};
    /// Knob travel for a full axis value, screen pixels.
    float radius = 100;
    /// The centre jumps to where the finger went down; otherwise it stays at `center`.
    bool floating = true;
    /// Resting centre, viewport 0–1.
    Vec2 center{0.15f, 0.25f};
    /// Axis lengths below this read as zero.
    float deadZone = 0.05f;

    /// This frame's stick vector, length at most 1, y up; zero when disabled or untouched.
    Vec2 axisValue() const { return enable ? axis_ : Vec2{}; }
    bool isTouching() const { return finger_ != kNoFinger; }
    /// Screen pixels, origin bottom-left.
    Vec2 centerPosition() const;
    Vec2 knobPosition() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Follows this frame's touches; input::beginFrame calls it for every enabled joystick.
    void step();

private:
    static constexpr int kNoFinger = -1000;
    void release();
    int finger_ = kNoFinger;
    Vec2 origin_;  // screen pixels
    Vec2 knob_;
    Vec2 axis_;
};

void reflect(TypeBuilder<OnScreenJoystick>& t);

}  // namespace engine
