#pragma once
// A physics body for its object and the colliders on it and its children.
// Dynamic bodies move by forces and velocity and write their transform after
// each step; kinematic ones move only by velocity or MovePosition; static ones
// stay put. Moving the transform by code teleports the body at the next step.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"

class b2Body;

namespace engine {

class Collider2D;

namespace physics_detail {
struct Access;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// Kilograms, however large the shapes are.
    float mass = 1;
    /// Per second: velocity shrinks by 1 / (1 + dt * drag) each step.
    float linearDrag = 0;
    float angularDrag = 0.05f;
    /// Multiplies Physics2D::gravity(); 0 leaves the river weightless.
    float gravityScale = 0;
    bool freezeRotation = false;
    /// Off takes the body and its colliders out of the world without removing them.
    bool simulated = true;

    ~Rigidbody2D() override;

    /// World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Newtons (Force, spread over the next step) or newton-seconds (Impulse), at the centre of mass.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Newton-metres (Force) or their impulse, counter-clockwise.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to a world point during the next step (kinematic bodies sweep, pushing others).
    void MovePosition(Vec2 position);
    /// Turns the body to a world angle in degrees during the next step.
    void MoveRotation(float degrees);

    /// World position of the body (its object's origin), world units.
    Vec2 position() const;
    void setPosition(Vec2 p);
    /// World rotation in degrees.
    float rotation() const;
    void setRotation(float degrees);

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool kinematic);
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void WakeUp();
    void Sleep();
    /// The colliders riding on this body now.
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::Access;
    friend class Collider2D;

    void createBody();
    /// Takes the body out of the world; its colliders move to the next body up or become static.
    void destroyBody(bool reportExits);
    /// Pushes changed fields and transforms moved by code into the body (before a step).
    void preStep(float dt);
    /// Carries out MovePosition and MoveRotation over a step of dt seconds.
    void applyMoves(float dt);
    /// Writes the body's pose into the transform (after a step).
    void postStep();
    void updateMass();

    b2Body* body_ = nullptr;
    uint32_t worldGeneration_ = 0;
    std::vector<Collider2D*> colliders_;
    uint64_t syncedVersion_ = 0;
    // The pose last exchanged with the transform; an unmoved body leaves its transform alone.
    Vec2 syncedPosition_{};
    float syncedAngle_ = 0;  // radians
    bool massDirty_ = true;
    // Values last given to the body, to notice field changes.
    RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
    float appliedMass_ = -1;
    bool appliedFreeze_ = false;
    bool appliedSimulated_ = true;
    // Kept while there is no body, handed over when it is created.
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    std::optional<Vec2> movePosition_;
    std::optional<float> moveRotation_;
    // A kinematic MovePosition sweeps by velocity for one step; this is the velocity to restore.
    std::optional<Vec2> restoreVelocity_;
    std::optional<float> restoreAngular_;
};

}  // namespace engine
