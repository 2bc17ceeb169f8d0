#pragma once
// Internals shared by the physics sources: the Box2D world, the lists of
// bodies, colliders and effectors in it, and the touching pairs the contact
// listener counts. Not for use outside engine/physics.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {
class AreaEffector2D;
class PointEffector2D;
}  // namespace engine

namespace engine::physics_detail {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

/// A collider's handle packed into fixture user data.
uintptr_t packHandle(const Entity& e);
Collider2D* colliderOf(b2Fixture* fixture);

/// Two colliders that touch through one or more fixture contacts.
struct Pair {
    Handle<Collider2D> a, b;                  // a has the smaller packed handle
    int touching = 0;                         // fixture contacts touching now
    bool reported = false;                    // the enter went out and the exit has not
    bool enteredA = false, enteredB = false;  // which sides heard the enter, so only they hear the exit
    bool trigger = false;
    std::vector<ContactPoint2D> points;  // normals point from a to b
    Vec2 velocityA{}, velocityB{};
};
using PairKey = std::pair<uint64_t, uint64_t>;

class Listener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

class Filter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

struct State {
    std::unique_ptr<b2World> world;
    uint32_t generation = 1;
    Vec2 gravity{0, -9.81f};
    Listener listener;
    Filter filter;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<AreaEffector2D*> areaEffectors;
    std::vector<PointEffector2D*> pointEffectors;
    std::map<PairKey, Pair> pairs;
    uint32_t ignoredLayers[32] = {};  // bit j of entry i: layers i and j never touch
};

/// Never destroyed, so components dying at process exit still find it.
State& state();
/// The world, created on first use.
b2World& world();

/// Contact reports after a step: enters for new touches, exits for ended ones.
void reportContacts();
/// The collider's fixtures are gone: forgets its pairs, reporting exits for those entered if asked.
/// `bodyObject` is the object of the body it rode on, which hears its exits too.
void forgetCollider(Collider2D& collider, bool reportExits, Object* bodyObject);
bool touching(const Collider2D& a, const Collider2D& b);
/// Calls fn with the other collider of every pair touching `collider` now.
template <class Fn>
void forEachTouching(const Collider2D& collider, Fn&& fn) {
    uint64_t key = packHandle(collider);
    for (auto& [k, p] : state().pairs) {
        if (p.touching <= 0 || (k.first != key && k.second != key)) continue;
        if (Collider2D* other = (k.first == key ? p.b : p.a).get()) fn(*other);
    }
}

/// Private members the physics sources work with.
struct Access {
    static b2Body* body(const Rigidbody2D& rb) { return rb.body_; }
    static void preStep(Rigidbody2D& rb, float dt) { rb.preStep(dt); }
    static void applyMoves(Rigidbody2D& rb, float dt) { rb.applyMoves(dt); }
    static void postStep(Rigidbody2D& rb) { rb.postStep(); }
    static void refit(Collider2D& c) { c.refit(); }
    static const std::vector<b2Fixture*>& fixtures(const Collider2D& c) { return c.fixtures_; }
    static void detach(Collider2D& c) { c.detach(true, false); }
    static void detach(Rigidbody2D& rb) { rb.destroyBody(false); }
    static void attach(Collider2D& c) { c.attach(); }
    static void attach(Rigidbody2D& rb) { rb.createBody(); }
};

}  // namespace engine::physics_detail
