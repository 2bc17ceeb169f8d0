/*
 * Makes the physics components known to the type registry and ties the simulation to the frame
 * loop. registerPhysicsTypes is the entry point: it adds the enums, then the components, each with
 * the reflect overload for its type, and finally two frame hooks. The reflect overloads only
 * describe members; the hooks are what later steps the world after a fixed update and drops it on
 * a reset.
 */
#include "engine/physics/Register.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Effectors.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

namespace {

// These are plain members, so a write through the registry does not touch the Box2D body by
// itself; Rigidbody2D::preStep carries the new value over. Velocity and pose sit behind accessors
// and are not listed.
void reflect(TypeBuilder<Rigidbody2D>& t) {
    t.field("bodyType", &Rigidbody2D::bodyType)
        .field("mass", &Rigidbody2D::mass)
        .field("linearDrag", &Rigidbody2D::linearDrag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("freezeRotation", &Rigidbody2D::freezeRotation)
        .field("simulated", &Rigidbody2D::simulated)
        .single();
    t.method("WakeUp", &Rigidbody2D::WakeUp).method("Sleep", &Rigidbody2D::Sleep);
}

void reflect(TypeBuilder<Collider2D>& t) {
    t.field("isTrigger", &Collider2D::isTrigger)
        .field("offset", &Collider2D::offset)
        .field("friction", &Collider2D::friction)
        .field("bounciness", &Collider2D::bounciness);
}

// Only the circle's own field is added here; trigger, offset, friction and bounciness come through
// the base.
void reflect(TypeBuilder<CircleCollider2D>& t) {
    t.base<Collider2D>().field("radius", &CircleCollider2D::radius);
}
void reflect(TypeBuilder<BoxCollider2D>& t) { t.base<Collider2D>().field("size", &BoxCollider2D::size); }
void reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.base<Collider2D>().field("points", &PolygonCollider2D::points);
}
void reflect(TypeBuilder<EdgeCollider2D>& t) {
    t.base<Collider2D>().field("points", &EdgeCollider2D::points);
}

void reflect(TypeBuilder<AreaEffector2D>& t) {
    t.field("forceAngle", &AreaEffector2D::forceAngle)
        .field("useGlobalAngle", &AreaEffector2D::useGlobalAngle)
        .field("forceMagnitude", &AreaEffector2D::forceMagnitude)
        .field("forceVariation", &AreaEffector2D::forceVariation)
        .field("drag", &AreaEffector2D::drag)
        .field("angularDrag", &AreaEffector2D::angularDrag)
        .field("useColliderMask", &AreaEffector2D::useColliderMask)
        .field("colliderMask", &AreaEffector2D::colliderMask);
}

// Neither effector names a base, so drag, angularDrag and the collider mask are listed for both,
// and a field meant for both has to be added twice.
void reflect(TypeBuilder<PointEffector2D>& t) {
    t.field("forceMagnitude", &PointEffector2D::forceMagnitude)
        .field("forceVariation", &PointEffector2D::forceVariation)
        .field("distanceScale", &PointEffector2D::distanceScale)
        .field("forceMode", &PointEffector2D::forceMode)
        .field("drag", &PointEffector2D::drag)
        .field("angularDrag", &PointEffector2D::angularDrag)
        .field("useColliderMask", &PointEffector2D::useColliderMask)
        .field("colliderMask", &PointEffector2D::colliderMask);
}

}  // namespace

void registerPhysicsTypes() {
    TypeRegistry& r = types();
    // The strings are written out by hand beside the enumerators, so a new enumerator has no
    // registered name until it is added here too.
    r.addEnum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                   {"Kinematic", RigidbodyType2D::Kinematic},
                                                   {"Static", RigidbodyType2D::Static}});
    r.addEnum<ForceMode2D>("ForceMode2D", {{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});
    r.addEnum<EffectorForceMode2D>("EffectorForceMode2D",
                                   {{"Constant", EffectorForceMode2D::Constant},
                                    {"InverseLinear", EffectorForceMode2D::InverseLinear},
                                    {"InverseSquared", EffectorForceMode2D::InverseSquared}});
    // The bare name reflect stands for the whole overload set; the type argument decides which one
    // is taken, so a component added here needs its own overload above.
    r.add<Rigidbody2D>("Rigidbody2D", reflect);
    // The base first: the shapes inherit its fields.
    r.add<Collider2D>("Collider2D", reflect);
    r.add<CircleCollider2D>("CircleCollider2D", reflect);
    r.add<BoxCollider2D>("BoxCollider2D", reflect);
    r.add<PolygonCollider2D>("PolygonCollider2D", reflect);
    r.add<EdgeCollider2D>("EdgeCollider2D", reflect);
    r.add<AreaEffector2D>("AreaEffector2D", reflect);
    r.add<PointEffector2D>("PointEffector2D", reflect);

    // Time::deltaTime is the fixed step inside the fixed loop, read afresh each step.
    Engine::addHook(FramePhase::AfterFixedUpdate, "physics", [] { Physics2D::simulate(Time::deltaTime); });
    // Dropping the world frees its Box2D bodies, which is why Rigidbody2D compares world
    // generations before it touches a body pointer.
    Engine::addHook(FramePhase::Reset, "physics.reset", [] { Physics2D::reset(); });
}

}  // namespace engine
