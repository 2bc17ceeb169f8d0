/*
 * Rotates an object's position about a point, or its heading towards a force, with both paths
 * sharing targetAngle. swimCircle just records the new heading; ApplyForce does the actual
 * turning.
 */
#include "fish/FishBase.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "fish/Steering.hpp"

using engine::Time;
using engine::Vec2;
using engine::Vec3;

void FishBase::swimCircle(Vec3 origin, float rotateSpeed) {
    auto* rb = GetComponent<engine::Rigidbody2D>();
    engine::Transform& tf = rb ? rb->transform() : transform();
    Vec3 old = tf.position();
    float a = Time::deltaTime * rotateSpeed * engine::kDeg2Rad;
    Vec2 r = (old - origin).xy();
    // A plain 2D rotation: the distance to origin stays the same, and a positive speed runs
    // counter-clockwise.
    Vec2 turned{r.x * std::cos(a) - r.y * std::sin(a), r.x * std::sin(a) + r.y * std::cos(a)};
    tf.setPosition(Vec3{origin.xy() + turned, old.z});
    Vec2 moved = tf.position().xy() - old.xy();
    if (moved.sqrLength() > 0) targetAngle = fish_steering::headingOf(moved);
}

void FishBase::ApplyForce(Vec2 dragForce) {
    float s = dragForce.sqrLength();
    if (s > 0.001f) targetAngle = fish_steering::headingOf(dragForce);
    engine::Transform& tf = transform();
    // s is the squared length, so a force of length 2 turns at 4 * 0.1 + 0.1 = 0.5. With no force,
    // turnSpeed alone keeps turning towards the last heading.
    tf.setRotation(
        fish_steering::turnTowards(tf.rotation(), targetAngle, (s * 0.1f + turnSpeed) * Time::deltaTime));
    if (auto* anim = GetComponent<engine::Animator>()) anim->speed = std::clamp(s * 6.5f, 0.8f, 6.5f);
}
