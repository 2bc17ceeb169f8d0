/*
 * Pushes dynamic bodies that touch an effector's colliders. Enabled effectors enlist in the shared
 * state, and Physics2D::simulate calls applyForces on each before the world steps. applyForces
 * gathers the bodies inside, adds a directional or radial force to each, then drag. The lists hold
 * raw pointers, so both disabling and destruction take an effector out.
 */
#include "engine/physics/Effectors.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// Layers outside 0..31 fail before the shift could go out of range. A mask of 5 lets layers 0 and
// 2 through; -1 lets all 32 through.
bool inMask(bool useMask, int mask, const Collider2D& c) {
    if (!useMask) return true;
    int layer = c.gameObject().layer();
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) & (1u << layer)) != 0;
}

// The dynamic bodies touching any collider on `owner`, each once.
std::vector<Rigidbody2D*> bodiesInside(const Object& owner, bool useMask, int mask) {
    std::vector<Rigidbody2D*> out;
    for (Collider2D* area : owner.GetComponents<Collider2D>()) {
        if (!area->inWorld()) continue;
        forEachTouching(*area, [&](Collider2D& other) {
            Rigidbody2D* rb = other.attachedRigidbody();
            if (!rb || rb->bodyType != RigidbodyType2D::Dynamic || !other.inWorld()) return;
            // The layer is that of the touching collider, so one passing collider is enough to get
            // its whole body pushed.
            if (!inMask(useMask, mask, other)) return;
            if (&rb->gameObject() == &owner) return;  // an effector riding on a body leaves it alone
            if (std::find(out.begin(), out.end(), rb) == out.end()) out.push_back(rb);
        });
    }
    return out;
}

float varied(float magnitude, float variation) {
    return variation != 0 ? magnitude + Random::range(-variation, variation) : magnitude;
}

void applyDrag(Rigidbody2D& rb, float drag, float angularDrag) {
    // Multiplying by mass makes the slowdown the same for light and heavy bodies: at velocity 4,
    // drag 0.5 and mass 2 the force is -4, a deceleration of 2.
    if (drag != 0) rb.AddForce(rb.velocity() * (-drag * rb.mass));
    if (angularDrag != 0) rb.AddTorque(-rb.angularVelocity() * kDeg2Rad * angularDrag * rb.mass);
}

template <class T>
void enlist(std::vector<T*>& list, T* e) {
    if (std::find(list.begin(), list.end(), e) == list.end()) list.push_back(e);
}

}  // namespace

void AreaEffector2D::OnEnable() { enlist(state().areaEffectors, this); }
void AreaEffector2D::OnDisable() { std::erase(state().areaEffectors, this); }
AreaEffector2D::~AreaEffector2D() { std::erase(state().areaEffectors, this); }

void AreaEffector2D::applyForces() {
    float angle = (forceAngle + (useGlobalAngle ? 0.0f : transform().rotation())) * kDeg2Rad;
    Vec2 direction{std::cos(angle), std::sin(angle)};
    for (Rigidbody2D* rb : bodiesInside(gameObject(), useColliderMask, colliderMask)) {
        rb->AddForce(direction * varied(forceMagnitude, forceVariation));
        applyDrag(*rb, drag, angularDrag);
    }
}

void PointEffector2D::OnEnable() { enlist(state().pointEffectors, this); }
void PointEffector2D::OnDisable() { std::erase(state().pointEffectors, this); }
PointEffector2D::~PointEffector2D() { std::erase(state().pointEffectors, this); }

void PointEffector2D::applyForces() {
    Vec2 centre = transform().position().xy();
    for (Rigidbody2D* rb : bodiesInside(gameObject(), useColliderMask, colliderMask)) {
        Vec2 away = rb->position() - centre;
        float d = away.length() * distanceScale;
        float magnitude = varied(forceMagnitude, forceVariation);
        switch (forceMode) {
            case EffectorForceMode2D::Constant:
                break;
            case EffectorForceMode2D::InverseLinear:
                // The floor on d caps the gain near the centre at 100 times; the squared case
                // stops at the same distance, at 10000 times. With magnitude 10 and d 2 the two
                // modes give 5 and 2.5.
                magnitude /= std::max(d, 0.01f);
                break;
            case EffectorForceMode2D::InverseSquared:
                magnitude /= std::max(d * d, 0.0001f);
                break;
        }
        rb->AddForce(away.normalized() * magnitude);
        applyDrag(*rb, drag, angularDrag);
    }
}

}  // namespace engine
