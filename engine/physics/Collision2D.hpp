#pragma once
// What OnCollisionEnter2D and OnCollisionExit2D receive. Seen from the
// receiving side: `collider` is the other side's collider, `otherCollider`
// the receiver's own. The pointers are valid during the call only.

#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Collider2D;
class Object;
class Rigidbody2D;

struct ContactPoint2D {
    /// World units.
    Vec2 point{};
    /// Unit normal pointing from the other collider towards the receiver's (the way the receiver is pushed).
    Vec2 normal{};
    /// World units; negative when the shapes overlap.
    float separation = 0;
};

struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    /// The other side's body; null for a collider without one.
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    Object* gameObject = nullptr;
    /// Contact points when the touch began; empty on exit.
    std::vector<ContactPoint2D> contacts;
    /// Receiver's velocity minus the other's when the touch began, world units per second.
    Vec2 relativeVelocity{};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint2D GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
