#pragma once
// A stand-alone steering helper kept for scenes that carry it; no game code calls
// it. Turns its object towards a heading and can swing it round a point.

#include "engine/core/Component.hpp"

class FishBase : public engine::Component {
public:
    float targetAngle = 0;  ///< degrees
    float turnSpeed = 0.1f;

    /// Swings the body round origin by rotateSpeed degrees per second of game time.
    void swimCircle(engine::Vec3 origin, float rotateSpeed);
    /// Turns towards dragForce; a longer vector turns faster.
    void ApplyForce(engine::Vec2 dragForce);
};
