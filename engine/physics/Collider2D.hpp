#pragma once
// Colliders: the shapes bodies collide and triggers overlap with. A collider
// rides on the nearest active Rigidbody2D on its object or a parent; without
// one it is static (a static body of its own). Shapes follow the transform's
// lossy scale. Fields may be changed at run time: the next step refits the shape.
// Two colliders touch only when at least one rides on a dynamic body, so a
// trigger on a static or kinematic object notices dynamic bodies, never walls.
// Touches go to every active component of the collider's object and of its
// body's object, after the step: OnTrigger*2D when either side is a trigger,
// OnCollision*2D otherwise. Switching a collider off reports its exits at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody2D;

namespace physics_detail {
struct Access;
}

class Collider2D : public Component {
public:
    /// Overlaps are reported as triggers and nothing bounces off it.
    bool isTrigger = false;
    /// Shape centre relative to the object, in local units (scaled with the object).
    Vec2 offset{};
    /// Coulomb friction 0..1 (mixed as the square root of both sides' product).
    float friction = 0.4f;
    /// Restitution 0..1 (the larger of both sides wins).
    float bounciness = 0;

    ~Collider2D() override;

    /// The world box around the shape (world units), from the current transform and fields.
    Rect bounds() const;
    /// The point of the shape nearest to a world point; the point itself when inside.
    Vec2 ClosestPoint(Vec2 point) const;
    /// Whether a world point lies inside the shape.
    bool OverlapPoint(Vec2 point) const;
    /// The body this collider rides on; null when it is static.
    Rigidbody2D* attachedRigidbody() const;
    /// Whether the two touched at the end of the last step.
    bool IsTouching(const Collider2D& other) const;
    /// Whether the collider is in the world now (enabled on an active object).
    bool inWorld() const { return host_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    enum class ShapeKind { Circle, Polygon, Chain };
    /// The shape in the object's local space, offset included.
    struct LocalShape {
        ShapeKind kind = ShapeKind::Circle;
        Vec2 center{};
        float radius = 0;
        std::vector<Vec2> points;
        bool operator==(const LocalShape&) const = default;
    };
    virtual void localShape(LocalShape& out) const = 0;

private:
    friend struct physics_detail::Access;
    friend class Rigidbody2D;

    /// Box2D shapes of this collider mapped through `toSpace` (local -> target space); `exact`
    /// drops Box2D's polygon skin, for queries on the shape itself.
    std::vector<std::unique_ptr<b2Shape>> makeShapes(const Affine2D& toSpace, bool exact) const;
    Rect computeBounds() const;
    void attach();
    /// Leaves the world. `forget` drops its touching pairs (reporting exits if asked); without it
    /// the pairs stay, so a collider moving to another body reports only what really changed.
    void detach(bool forget, bool reportExits);
    void buildFixtures();
    void destroyFixtures();
    /// Refits the shape if a field or the placement on the body changed (before a step).
    void refit();

    Rigidbody2D* rigidbody_ = nullptr;  // the host body's owner, null when static
    b2Body* host_ = nullptr;            // the rigidbody's body, or our own static body
    bool ownsHost_ = false;
    uint32_t worldGeneration_ = 0;
    std::vector<b2Fixture*> fixtures_;
    uint64_t syncedVersion_ = 0;
    // What the fixtures were built from, to notice changes.
    LocalShape built_;
    Affine2D builtPlacement_;
    bool builtTrigger_ = false;
    float builtFriction_ = 0, builtBounciness_ = 0;
    mutable LocalShape scratch_;
    // bounds() as of this transform version and shape: sight and planning ask every frame.
    mutable LocalShape boundsShape_;
    mutable uint64_t boundsVersion_ = 0;
    mutable Rect boundsCache_{};
};

class CircleCollider2D : public Collider2D {
public:
    /// Local units; scaled by the larger of the object's x and y scale.
    float radius = 0.5f;

protected:
    void localShape(LocalShape& out) const override;
};

class BoxCollider2D : public Collider2D {
public:
    /// Width and height in local units.
    Vec2 size{1, 1};

protected:
    void localShape(LocalShape& out) const override;
};

/// A closed outline in local units; concave outlines are split into convex pieces.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;

protected:
    void localShape(LocalShape& out) const override;
};

/// An open line of segments in local units (river banks); it has no inside.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};

protected:
    void localShape(LocalShape& out) const override;
};

}  // namespace engine
