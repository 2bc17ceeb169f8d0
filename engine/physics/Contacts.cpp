// Contact bookkeeping. During the step the listener only counts, per pair of
// colliders, how many fixture contacts touch. After the step the counts are
// compared with what was last reported, and the differences go out as enter
// and exit calls. Because the report follows state rather than callbacks, a
// collider that is refitted or moved to another body mid-touch reports nothing.

#include <exception>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine::physics_detail {

namespace {

PairKey keyOf(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

template <class Fn>
void guardedCall(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error("Exception in " + c.typeName() + "." + hook + " on '" + c.gameObject().name() +
                   "': " + e.what());
    } catch (...) {
        log::error("Exception in " + c.typeName() + "." + hook + " on '" + c.gameObject().name() +
                   "': unknown exception");
    }
}

// The components that hear about a collider: those on its object, then those
// on the object of the body it rides on.
std::vector<Handle<Component>> receivers(const Collider2D& self, Object* bodyObject) {
    std::vector<Handle<Component>> out;
    for (const auto& c : self.gameObject().components()) out.emplace_back(c.get());
    if (bodyObject && bodyObject != &self.gameObject())
        for (const auto& c : bodyObject->components()) out.emplace_back(c.get());
    return out;
}

struct Side {
    Handle<Collider2D> self, other;
    Object* bodyObject = nullptr;  // the object of the body self rides on, when known
    bool isA = true;
};

// An enter is only worth delivering while its pair still stands: a handler
// earlier in the same report may have ended it (and sent its exit).
Pair* livePair(const PairKey& key) {
    auto it = state().pairs.find(key);
    return it != state().pairs.end() && it->second.reported ? &it->second : nullptr;
}

void deliver(const Pair& pair, const PairKey& key, bool enter, const Side& side) {
    if (enter) {
        Pair* live = livePair(key);
        if (!live) return;
        (side.isA ? live->enteredA : live->enteredB) = true;
    } else if (!(side.isA ? pair.enteredA : pair.enteredB)) {
        return;
    }
    Collider2D* self = side.self.get();
    Collider2D* other = side.other.get();
    if (!self || !other) return;
    Object* bodyObject = side.bodyObject;
    if (!bodyObject && self->attachedRigidbody()) bodyObject = &self->attachedRigidbody()->gameObject();
    std::vector<Handle<Component>> list = receivers(*self, bodyObject);

    Collision2D collision;
    if (!pair.trigger) {
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = other->attachedRigidbody();
        collision.otherRigidbody = self->attachedRigidbody();
        collision.gameObject = &other->gameObject();
        if (enter) {
            for (ContactPoint2D p : pair.points) {
                if (side.isA) p.normal = -p.normal;
                collision.contacts.push_back(p);
            }
            collision.relativeVelocity =
                side.isA ? pair.velocityA - pair.velocityB : pair.velocityB - pair.velocityA;
        }
    }
    for (const Handle<Component>& h : list) {
        Component* c = h.get();
        // Either side may go away in an earlier handler (DestroyImmediate); then the rest is moot.
        self = side.self.get();
        other = side.other.get();
        if (!self || !other || (enter && !livePair(key))) return;
        if (!c || !c->isActiveAndEnabled()) continue;
        if (pair.trigger) {
            if (enter)
                guardedCall(*c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(*other); });
            else
                guardedCall(*c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(*other); });
        } else {
            if (enter)
                guardedCall(*c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(collision); });
            else
                guardedCall(*c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(collision); });
        }
    }
}

// `leaving` has already left the world; its body's object comes from the caller.
void dispatch(const PairKey& key, const Pair& pair, bool enter, const Collider2D* leaving = nullptr,
              Object* leavingBody = nullptr) {
    Side a{pair.a, pair.b, nullptr, true};
    Side b{pair.b, pair.a, nullptr, false};
    if (leaving && pair.a.get() == leaving) a.bodyObject = leavingBody;
    if (leaving && pair.b.get() == leaving) b.bodyObject = leavingBody;
    deliver(pair, key, enter, a);
    deliver(pair, key, enter, b);
}

}  // namespace

uintptr_t packHandle(const Entity& e) {
    return (static_cast<uintptr_t>(e.entitySlot()) << 32) | static_cast<uintptr_t>(e.entityGeneration());
}

Collider2D* colliderOf(b2Fixture* fixture) {
    uintptr_t u = fixture->GetUserData().pointer;
    if (u == 0) return nullptr;
    Entity* e =
        engine::detail::resolveEntity(static_cast<uint32_t>(u >> 32), static_cast<uint32_t>(u & 0xffffffffu));
    return dynamic_cast<Collider2D*>(e);
}

void Listener::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = colliderOf(fa);
    Collider2D* cb = colliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    uint64_t ka = packHandle(*ca), kb = packHandle(*cb);
    bool swapped = ka > kb;
    Pair& p = state().pairs[keyOf(ka, kb)];
    p.a = swapped ? cb : ca;
    p.b = swapped ? ca : cb;
    if (p.touching++ > 0 || p.reported) return;

    // First touch of the pair: keep what the enter report will show.
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.points.clear();
    if (!p.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 n = swapped ? -wm.normal : wm.normal;
        for (int32 i = 0; i < contact->GetManifold()->pointCount; ++i)
            p.points.push_back({fromB2(wm.points[i]), fromB2(n), wm.separations[i]});
    }
    Vec2 va = fromB2(fa->GetBody()->GetLinearVelocity());
    Vec2 vb = fromB2(fb->GetBody()->GetLinearVelocity());
    p.velocityA = swapped ? vb : va;
    p.velocityB = swapped ? va : vb;
}

void Listener::EndContact(b2Contact* contact) {
    Collider2D* ca = colliderOf(contact->GetFixtureA());
    Collider2D* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    auto it = state().pairs.find(keyOf(packHandle(*ca), packHandle(*cb)));
    if (it != state().pairs.end() && it->second.touching > 0) it->second.touching--;
}

bool Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    Collider2D* ca = colliderOf(a);
    Collider2D* cb = colliderOf(b);
    if (!ca || !cb) return true;
    int la = ca->gameObject().layer(), lb = cb->gameObject().layer();
    if (la < 0 || la > 31 || lb < 0 || lb > 31) return true;
    return (state().ignoredLayers[la] & (1u << lb)) == 0;
}

void reportContacts() {
    auto& pairs = state().pairs;
    std::vector<std::pair<PairKey, bool>> events;  // key, enter
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& p = it->second;
        if (!p.a || !p.b || (p.touching <= 0 && !p.reported)) {
            it = pairs.erase(it);
            continue;
        }
        if (p.touching > 0 && !p.reported) events.emplace_back(it->first, true);
        if (p.touching <= 0 && p.reported) events.emplace_back(it->first, false);
        ++it;
    }
    // Handlers may enable, disable and destroy colliders: each event is checked again when its turn comes.
    for (const auto& [key, enter] : events) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        Pair& p = it->second;
        if (!p.a || !p.b) {
            pairs.erase(it);
            continue;
        }
        if (enter) {
            if (p.touching <= 0 || p.reported) continue;
            p.reported = true;
            Pair copy = p;
            dispatch(key, copy, true);
        } else {
            if (p.touching > 0 || !p.reported) continue;
            Pair copy = p;
            pairs.erase(it);
            dispatch(key, copy, false);
        }
    }
}

void forgetCollider(Collider2D& collider, bool reportExits, Object* bodyObject) {
    auto& pairs = state().pairs;
    uint64_t key = packHandle(collider);
    std::vector<std::pair<PairKey, Pair>> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.first == key || it->first.second == key) {
            if (it->second.reported) exits.emplace_back(it->first, it->second);
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    if (!reportExits) return;
    for (const auto& [k, p] : exits) dispatch(k, p, false, &collider, bodyObject);
}

bool touching(const Collider2D& a, const Collider2D& b) {
    auto it = state().pairs.find(keyOf(packHandle(a), packHandle(b)));
    return it != state().pairs.end() && it->second.touching > 0;
}

}  // namespace engine::physics_detail
