/*
 * Keeps a Box2D body in step with its component and transform. Enabling builds the body from the
 * fields, the transform's pose and the stored velocity; disabling saves the velocity and gives the
 * body up. Around a step, preStep pushes in changed fields and moves made by code, applyMoves
 * turns pending moves into a velocity or a teleport, and postStep writes the resulting pose out.
 * The synced pose and version, shared with the setters, tell a move made by code from one made by
 * the simulation. Angles are degrees outside and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <algorithm>

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

using namespace physics_detail;

namespace {

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enum, which is treated as Dynamic.
    return b2_dynamicBody;
}

}  // namespace

// Returns at once if the body is already gone; otherwise no exits are reported and the riders are
// not attached again.
Rigidbody2D::~Rigidbody2D() { destroyBody(false); }

void Rigidbody2D::OnEnable() { createBody(); }

void Rigidbody2D::OnDisable() { destroyBody(true); }

void Rigidbody2D::createBody() {
    if (body_) return;
    State& st = state();
    b2BodyDef def;
    def.type = toB2(bodyType);
    syncedPosition_ = transform().position().xy();
    syncedAngle_ = transform().rotation() * kDeg2Rad;
    def.position = physics_detail::toB2(syncedPosition_);
    def.angle = syncedAngle_;
    def.linearVelocity = physics_detail::toB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
    def.linearDamping = linearDrag;
    def.angularDamping = angularDrag;
    def.gravityScale = gravityScale;
    def.fixedRotation = freezeRotation;
    def.enabled = simulated;
    def.userData.pointer = packHandle(*this);
    body_ = world().CreateBody(&def);
    worldGeneration_ = st.generation;
    appliedType_ = bodyType;
    appliedFreeze_ = freezeRotation;
    appliedSimulated_ = simulated;
    massDirty_ = true;
    // Records the version the pose was read at, so the first preStep does not take it for a move
    // by code.
    syncedVersion_ = transform().version();
    st.bodies.push_back(this);

    // Colliders already in the world below us (enabled before this body) move onto it.
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(true)) {
        if (!c->inWorld() || c->rigidbody_ == this) continue;
        bool closer = true;
        // Walks from the collider up to, but not including, this object. An enabled body on the
        // way is nearer and keeps the collider: with bodies on a parent and its child, a collider
        // under the child stays with the child. For a collider on this very object the loop does
        // not run.
        for (const Transform* t = &c->transform(); t && t != &transform(); t = t->parent())
            for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>())
                if (rb->isActiveAndEnabled() && rb->body_) closer = false;
        if (!closer) continue;
        c->detach(false, false);
        c->attach();
    }
    // Runs after the colliders have moved over, because the mass is spread over the shapes the
    // body then has.
    updateMass();
}

void Rigidbody2D::destroyBody(bool reportExits) {
    if (!body_) return;
    State& st = state();
    // After a reset the old world has freed its bodies and body_ points at nothing usable, so it
    // is read and destroyed only while the generations match.
    if (st.world && worldGeneration_ == st.generation) {
        velocity_ = fromB2(body_->GetLinearVelocity());
        angularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
    }
    // A copy, so the second loop still has the full list whatever detaching does to colliders_.
    // Detaching comes before DestroyBody, which would free the fixtures along with the body.
    std::vector<Collider2D*> riders = colliders_;
    for (Collider2D* c : riders) c->detach(false, false);
    if (st.world && worldGeneration_ == st.generation) st.world->DestroyBody(body_);
    body_ = nullptr;
    std::erase(st.bodies, this);
    for (Collider2D* c : riders) {
        if (reportExits && c->isActiveAndEnabled()) {
            // body_ is null by now, so the collider cannot land on the body just destroyed.
            c->attach();
        } else {
            forgetCollider(*c, reportExits, &gameObject());
        }
    }
}

void Rigidbody2D::updateMass() {
    massDirty_ = false;
    appliedMass_ = mass;
    if (!body_ || bodyType != RigidbodyType2D::Dynamic) return;
    // Recomputes mass from the fixtures; GetMassData would otherwise return what SetMassData
    // stored last time.
    body_->ResetMassData();
    b2MassData shape;
    body_->GetMassData(&shape);
    b2MassData md;
    // The floor matters because SetMassData replaces a mass of zero or less with 1 kg.
    md.mass = std::max(mass, 1e-4f);
    if (shape.mass > 0) {
        // Keep the shapes' centre and spread, scaled to the mass the scene asks for.
        float c2 = b2Dot(shape.center, shape.center);
        md.center = shape.center;
        // Box2D gives inertia about the body's origin, so the centre's share is taken off, the
        // rest scaled, and the share for the new mass put back. With shape mass 4, inertia 10, a
        // centre 1 unit out and mass 2: (10 - 4) * 0.5 + 2 = 5.
        md.I = (shape.I - shape.mass * c2) * (md.mass / shape.mass) + md.mass * c2;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    body_->SetMassData(&md);
}

void Rigidbody2D::preStep(float) {
    if (!body_) return;
    if (bodyType != appliedType_) {
        body_->SetType(toB2(bodyType));
        appliedType_ = bodyType;
        // SetType and SetFixedRotation both make Box2D recompute the mass from the fixtures, so
        // the requested mass must be applied again afterwards.
        massDirty_ = true;
    }
    if (simulated != appliedSimulated_) {
        body_->SetEnabled(simulated);
        appliedSimulated_ = simulated;
    }
    if (freezeRotation != appliedFreeze_) {
        body_->SetFixedRotation(freezeRotation);
        appliedFreeze_ = freezeRotation;
        massDirty_ = true;
    }
    body_->SetLinearDamping(linearDrag);
    body_->SetAngularDamping(angularDrag);
    body_->SetGravityScale(gravityScale);
    if (massDirty_ || mass != appliedMass_) updateMass();

    uint64_t version = transform().version();
    // postStep and the setters record the version after their own writes, so a difference here
    // means other code moved the transform. SetTransform does not wake a sleeping body, hence the
    // explicit wake.
    if (version != syncedVersion_) {
        syncedPosition_ = transform().position().xy();
        syncedAngle_ = transform().rotation() * kDeg2Rad;
        body_->SetTransform(physics_detail::toB2(syncedPosition_), syncedAngle_);
        body_->SetAwake(true);
        syncedVersion_ = version;
    }
}

void Rigidbody2D::applyMoves(float dt) {
    if (!body_ || (!movePosition_ && !moveRotation_)) return;
    if (bodyType == RigidbodyType2D::Kinematic && dt > 0) {
        // Sweep there by velocity, so the move pushes what it meets.
        if (movePosition_) {
            restoreVelocity_ = fromB2(body_->GetLinearVelocity());
            // The velocity that covers the whole distance in one step: from x = 1 to x = 1.5 in
            // 0.02 s is 25 units per second. postStep puts the old velocity back.
            body_->SetLinearVelocity(
                physics_detail::toB2((*movePosition_ - fromB2(body_->GetPosition())) / dt));
        }
        if (moveRotation_) {
            restoreAngular_ = body_->GetAngularVelocity();
            body_->SetAngularVelocity((*moveRotation_ * kDeg2Rad - body_->GetAngle()) / dt);
        }
    } else {
        b2Vec2 p = movePosition_ ? physics_detail::toB2(*movePosition_) : body_->GetPosition();
        float a = moveRotation_ ? *moveRotation_ * kDeg2Rad : body_->GetAngle();
        // The synced pose is left as it was, so postStep sees the difference and writes the new
        // pose to the transform.
        body_->SetTransform(p, a);
        body_->SetAwake(true);
    }
    movePosition_.reset();
    moveRotation_.reset();
}

void Rigidbody2D::postStep() {
    if (!body_) return;
    Vec2 p = fromB2(body_->GetPosition());
    float a = body_->GetAngle();
    // Done before the early return below, so a sweep that ended where it began still gives back
    // its velocity.
    if (restoreVelocity_) body_->SetLinearVelocity(physics_detail::toB2(*restoreVelocity_));
    if (restoreAngular_) body_->SetAngularVelocity(*restoreAngular_);
    restoreVelocity_.reset();
    restoreAngular_.reset();
    // An exact comparison, in the body's own radians, so rounding in the conversion to degrees
    // does not count as a turn.
    bool moved = p != syncedPosition_, turned = a != syncedAngle_;
    if (!moved && !turned) return;
    Transform& t = transform();
    if (moved) t.setPosition(p);
    if (turned) t.setRotation(a * kRad2Deg);
    syncedPosition_ = p;
    syncedAngle_ = a;
    syncedVersion_ = t.version();
}

Vec2 Rigidbody2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_; }

// Stored as well as applied, so a velocity set while there is no body is handed over by
// createBody.
void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(physics_detail::toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

// Dropped without effect when there is no body or it is not Dynamic. An impulse of 6 on a mass of
// 2 adds 3 units per second.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || bodyType != RigidbodyType2D::Dynamic) return;
    // An impulse changes velocity at once, by the mass the scene asked for.
    if (massDirty_ || mass != appliedMass_) updateMass();
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter(physics_detail::toB2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(physics_detail::toB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || bodyType != RigidbodyType2D::Dynamic) return;
    if (massDirty_ || mass != appliedMass_) updateMass();
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

// Only noted here; a later call before the step replaces it, and without a body it waits until
// there is one.
void Rigidbody2D::MovePosition(Vec2 position) { movePosition_ = position; }

void Rigidbody2D::MoveRotation(float degrees) { moveRotation_ = degrees; }

Vec2 Rigidbody2D::position() const {
    return body_ ? fromB2(body_->GetPosition()) : transform().position().xy();
}

void Rigidbody2D::setPosition(Vec2 p) {
    transform().setPosition(p);
    if (!body_) return;
    syncedPosition_ = p;
    body_->SetTransform(physics_detail::toB2(p), body_->GetAngle());
    body_->SetAwake(true);
    // Marks the transform write above as already synced, so preStep does not teleport the body
    // again.
    syncedVersion_ = transform().version();
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation(); }

void Rigidbody2D::setRotation(float degrees) {
    transform().setRotation(degrees);
    if (!body_) return;
    syncedAngle_ = degrees * kDeg2Rad;
    body_->SetTransform(body_->GetPosition(), syncedAngle_);
    body_->SetAwake(true);
    syncedVersion_ = transform().version();
}

void Rigidbody2D::setIsKinematic(bool kinematic) {
    // The Box2D body changes type in the next preStep. Passing false gives Dynamic, even to a body
    // that was Static.
    bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
}

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocity and pending forces of a body put to sleep this way.
    if (body_) body_->SetAwake(false);
}

}  // namespace engine
