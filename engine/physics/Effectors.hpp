#pragma once
// Effectors push the dynamic bodies touching the colliders on their object
// (usually one trigger area), once per physics step before the world steps.
// A body is pushed once per effector however many of its colliders are inside.

#include <cstdint>

#include "engine/core/Component.hpp"

namespace engine {

class Rigidbody2D;

/// A water current: a force in one direction on every body inside.
class AreaEffector2D : public Component {
public:
    /// Degrees counter-clockwise from +x; relative to the object's rotation unless useGlobalAngle.
    float forceAngle = 0;
    bool useGlobalAngle = false;
    /// Newtons; the game may scale it at run time.
    float forceMagnitude = 0;
    /// Newtons; each push adds a uniform random amount in [-forceVariation, forceVariation].
    float forceVariation = 0;
    /// Per second, against the velocity of bodies inside (mass-proportional, like linearDrag).
    float drag = 0;
    float angularDrag = 0;
    /// When set, only colliders whose object layer is in colliderMask are pushed.
    bool useColliderMask = false;
    int colliderMask = -1;

    void OnEnable() override;
    void OnDisable() override;
    ~AreaEffector2D() override;

    /// Pushes what is inside now; the physics step calls it.
    void applyForces();
};

enum class EffectorForceMode2D { Constant, InverseLinear, InverseSquared };

/// A push away from (positive) or pull towards (negative) the object's position.
class PointEffector2D : public Component {
public:
    /// Newtons at distance 1 (scaled by distanceScale) for the falloff modes.
    float forceMagnitude = 0;
    float forceVariation = 0;
    /// Multiplies the distance before the falloff is applied.
    float distanceScale = 1;
    EffectorForceMode2D forceMode = EffectorForceMode2D::Constant;
    float drag = 0;
    float angularDrag = 0;
    bool useColliderMask = false;
    int colliderMask = -1;

    void OnEnable() override;
    void OnDisable() override;
    ~PointEffector2D() override;

    void applyForces();
};

}  // namespace engine
