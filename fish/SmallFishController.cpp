/*
 * Runs a partner fish as a state machine on destinationType. Awake finds the main fish and caches
 * the components; without a main fish, Update and FixedUpdate return at once. Update first calls
 * meet, which can start a greeting, and then does the current state's work; a finished greeting
 * leads to dtMainFish, in which FixedUpdate pulls the fish after the main one. ApplyForce adds no
 * physical force: it turns the fish and sets its animation speed, for movement by rigidbody and by
 * position alike.
 */
#include "fish/SmallFishController.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "core/SaturatingCount.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "fish/FishController.hpp"
#include "fish/Recharge.hpp"
#include "fish/Steering.hpp"
#include "world/FlowerController.hpp"

using engine::Color;
using engine::Time;
using engine::Vec2;
using engine::Vec3;
using namespace fish_steering;

namespace {

constexpr float kGreetingSeconds = 1;
constexpr float kFlowerCircleSpeed = 40;  // degrees per second
constexpr float kReviveSeconds = 0.1f;
constexpr float kMaxPull = 10;  // longest wobbled pull
constexpr float kMaxAnimSpeed = 6.5f;
constexpr Color kDeadGrey{0.5f, 0.5f, 0.5f, 1};
constexpr int kLinkTrophy = 12;

}  // namespace

void SmallFishController::Awake() {
    engine::Object* main = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");
    // Leaves the handles below empty; mainFish stays empty too, which keeps the per-frame methods
    // from using them.
    if (!main) return;
    mainFish = main;
    // The shared generator is not re-seeded here: a run started with --seed must repeat exactly.
    audio = GetComponent<engine::AudioSource>();
    destinationType = dtNone;
    mainFishController = main->GetComponent<FishController>();
    if (engine::Object* light = whiteLight.get()) whiteLightAnim = light->GetComponent<engine::Animator>();
    render = GetComponent<engine::SpriteRenderer>();
    body = GetComponent<engine::Rigidbody2D>();
    animator = GetComponent<engine::Animator>();
    // Taken before any state tints the sprite, because revive and the recharge step return to
    // birthColor.
    originColor = birthColor = color();
    if (engine::Object* b = engine::Object::Find("Bounds"))
        if (auto* box = b->GetComponent<engine::BoxCollider2D>()) {
            bounds = box->bounds();
            // Lets the dtDead state tell a real box from a default rectangle when the scene has no
            // "Bounds".
            hasBounds = true;
        }
    if (FishController* fc = mainFishController.get()) fc->allSmallFishArray.push_back(this);
}

// Adds a wobble of length up to 1.5 to the pull and redraws it every 0.2 to 0.6 seconds, so the
// fish does not swim in a straight line. The sum is capped at kMaxPull: (12, 0, 0) is scaled by
// 10/12 to (10, 0, 0).
Vec3 SmallFishController::randomForce(Vec3 force) {
    randomDuration -= Time::deltaTime;
    if (randomDuration < 0) {
        randomDuration = engine::Random::range(0.2f, 0.6f);
        randomRotation = float(engine::Random::range(-60, 60));
        randomTempForce = Vec3{engine::Random::insideUnitCircle() * 1.5f, 0};
    }
    Vec3 sum = force + randomTempForce;
    float len = sum.length();
    return len > kMaxPull ? sum * (kMaxPull / len) : sum;
}

// Works from the squared length s, so strong pulls count far more than weak ones. A force of (0.5,
// 0) gives s = 0.25 and an animation speed of 1.625; from s = 1 upwards the speed stays at 6.5,
// and tiny forces give 0.8.
void SmallFishController::ApplyForce(Vec2 dragForce) {
    float s = dragForce.sqrLength();
    // A force near zero has no usable direction, so the last heading is kept.
    if (s > 0.001f) targetAngle = headingOf(dragForce);
    engine::Transform& tf = transform();
    tf.setRotation(turnTowards(tf.rotation(), targetAngle, (s * 0.6f + turnSpeed) * Time::deltaTime));
    setAnimatorSpeed(std::clamp(s * kMaxAnimSpeed, 0.8f, kMaxAnimSpeed));
}

// Moves the fish along a circle by rotating its offset from origin, so the radius is whatever
// distance it has now. A positive speed turns an offset of (1, 0) towards (0, 1). The depth is
// kept.
void SmallFishController::swimCircle(Vec3 origin, float rotateSpeed) {
    engine::Transform& tf = transform();
    Vec3 old = tf.position();
    float a = Time::deltaTime * rotateSpeed * engine::kDeg2Rad;
    Vec2 r = (old - origin).xy();
    Vec2 turned{r.x * std::cos(a) - r.y * std::sin(a), r.x * std::sin(a) + r.y * std::cos(a)};
    Vec3 now{origin.xy() + turned, old.z};
    tf.setPosition(now);
    tf.setRotation(tf.rotation() + Time::deltaTime * rotateSpeed);
    // One frame's move is tiny, so it is scaled up before it steers the fish. At radius 0.6, 40
    // degrees per second and a 0.02 s frame, the move of about 0.0084 becomes 0.84.
    ApplyForce((now - old).xy() * 100);
}

void SmallFishController::FixedUpdate() {
    engine::Object* main = mainFish.get();
    if (!main) return;
    Vec3 own = transform().position();
    // Computed before the state check, so the wobble timer and its random draws go on in every
    // state. Moving it below the check would change the sequence of the shared generator.
    Vec3 f = randomForce(main->transform().position() - own);
    if (destinationType != dtMainFish) return;

    float d = Vec2::distance(main->transform().position().xy(), own.xy());
    // A lost fish is no longer pulled, but meet still accepts dtLost, so the main fish can pick it
    // up by coming close.
    if (canBeLost && d > Const::smallFishBreak) {
        destinationType = dtLost;
        fireLight("flicker");
        return;
    }
    // The factor depends on the distance band, and the middle band pulls least. For f = (2, 0) the
    // force is (1.4, 0) beyond smallFishFollow, (0.7, 0) in the outer half of that distance and
    // (2.1, 0) closer in, where the fish also turns faster.
    turnSpeed = 0.1f;
    float k;
    if (d > Const::smallFishFollow) {
        k = 0.7f;
    } else if (d > Const::smallFishFollow * 0.5f) {
        k = 0.35f;
    } else {
        k = 1.05f;
        turnSpeed = 3;
    }
    engine::Rigidbody2D* rb = body.get();
    if (rb) rb->AddForce(Vec2{f.x * k, f.y * k});
    ApplyForce(f.xy());
    // Runs after the call above, so unless the fish is almost still, its real velocity decides the
    // final heading and animation speed.
    if (followWaterPush && rb) ApplyForce(rb->velocity() * 10);
}

void SmallFishController::Update() {
    if (!mainFish) return;
    // Comes before the switch, so a greeting that starts now already makes its first circling step
    // this frame.
    meet();

    const float dt = Time::deltaTime;
    engine::Transform& tf = transform();
    switch (destinationType) {
        case dtRecharge:
            if (fish_recharge::step(render.get(), birthColor, reviveDelay, dt)) destinationType = dtNone;
            break;
        case dtPreFlower: {
            // The position is set directly in this state, and leftover velocity would push the
            // fish off its path.
            if (engine::Rigidbody2D* rb = body.get()) rb->setVelocity({0, 0});
            FlowerController* flower = flowerController.get();
            if (!flower) break;
            engine::Transform& ft = flower->transform();
            // The circle's size comes from the parent's scale, or from the flower's own if it has
            // no parent. A scale of (1, 1, 1) has length 1.73 and gives a radius of about 1.04.
            engine::Transform* holder = ft.parent() ? ft.parent() : &ft;
            float radius = 0.6f * holder->localScale().length();
            Vec3 pos = tf.position();
            Vec2 centre = ft.position().xy();
            // The point of the circle on the fish's own side: with the centre at (0, 0) and radius
            // 1.04, a fish at (5, 0) heads for (1.04, 0).
            Vec3 approach{centre + (pos.xy() - centre).normalized() * radius, pos.z};
            // The easing covers only a fraction dt of the remaining way per frame and would not
            // quite arrive, so being within 0.1 counts as there.
            if (Vec2::distance(approach.xy(), pos.xy()) < 0.1f) destinationType = dtFlower;
            tf.setPosition(Vec3::lerp(pos, approach, engine::math::clamp01(dt)));
            ApplyForce((approach - pos).xy());
            fireLight("AlwaysLight");
            break;
        }
        case dtFlower:
            if (FlowerController* flower = flowerController.get())
                swimCircle(flower->transform().position(), kFlowerCircleSpeed);
            break;
        case dtDead: {
            placeLightOnScreen();
            setColor(Color::lerp(color(), kDeadGrey, dt));
            Vec2 pos = tf.position().xy();
            // The force equals the way back to the nearest point of the bounds and so grows with
            // the distance: 2 units past the right edge gives (-2, 0).
            if (hasBounds && !bounds.contains(pos))
                if (engine::Rigidbody2D* rb = body.get()) rb->AddForce(closestPoint(bounds, pos) - pos);
            break;
        }
        case dtSayHello:
            swimCircle(helloOrigin, helloSpeed);
            actionDuration += dt;
            // Ends the greeting. The colliders that meet switched off come back on before the fish
            // starts to follow, and the link is counted before the trophy check so that the check
            // can see it.
            if (actionDuration > kGreetingSeconds) {
                setColliderEnabled(true);
                destinationType = dtMainFish;
                fireLight("Hide");
                saturatingIncrease(GameSaveData::current.smallFishLinkedTimes);
                GameDataManager::checkTrophy(kLinkTrophy);
            }
            break;
        case dtLost:
            placeLightOnScreen();
            break;
        case dtMoveTo: {
            Vec3 pos = tf.position();
            if (Vec2::distance(pos.xy(), destinationPos.xy()) < 0.1f) destinationType = dtNone;
            tf.setPosition(Vec3::lerp(pos, destinationPos, engine::math::clamp01(dt)));
            ApplyForce((destinationPos - pos).xy());
            // Overrides the speed set by ApplyForce, which would slow the animation as the
            // remaining distance shrinks.
            setAnimatorSpeed(kMaxAnimSpeed);
            break;
        }
        // No work per frame here; dtMainFish is moved by FixedUpdate.
        case dtNone:
        case dtMainFish:
        case dtGroup:
        case dtHelloFlower:
        case dtSmallFish:
        case dtPatrol:
        case dtStop:
        case dtRunAway:
        case dtRush:
            break;
    }
}

// Starts a greeting when the main fish is within smallFishSensor, unless that fish is dead or
// recharging. Partners that already follow, greet, patrol or belong to a flower are left alone,
// while a dead or lost one can be won back.
void SmallFishController::meet() {
    FishController* main = mainFishController.get();
    engine::Object* mainObject = mainFish.get();
    if (!mainObject) return;
    float d = Vec2::distance(mainObject->transform().position().xy(), transform().position().xy());
    if (d >= Const::smallFishSensor) return;
    if (main && (main->destinationType == dtDead || main->destinationType == dtRecharge)) return;
    switch (destinationType) {
        case dtMainFish:
        case dtPreFlower:
        case dtFlower:
        case dtPatrol:
        case dtSayHello:
            return;
        default:
            break;
    }
    // Has to come before the state is set below, because revive leaves dtRecharge behind and the
    // fish would recharge instead of greeting.
    if (destinationType == dtDead) revive();
    // Puts the centre 0.6 to the right of the fish, so the circle passes through its present
    // position and it starts without a jump.
    helloOrigin = transform().position() + Vec3{0.6f, 0, 0};
    destinationType = dtSayHello;
    if (!sayHelloSound.empty())
        if (engine::AudioSource* source = audio.get()) {
            source->clip = sayHelloSound[size_t(engine::Random::range(0, int(sayHelloSound.size())))];
            source->Play();
        }
    setColliderEnabled(false);
    if (main) main->destinationType = dtSayHello;
    fireLight("SayHello");
    actionDuration = 0;
    if (main) main->smallFishArray.push_back(this);
    Const::PadSetVibration(0, 0, 125);
    Invoke(
        "helloVibrationOff", [] { Const::PadSetVibration(0, 0, 0); }, 0.2f);
}

// Takes effect only on an idle or following fish. A greeting fish or one at a flower is spared,
// and a second call on a dead fish does not repeat the effect.
void SmallFishController::dead() {
    if (destinationType != dtNone && destinationType != dtMainFish) return;
    if (deadEffect) {
        if (engine::Object* fx = engine::instantiate(*deadEffect, nullptr, transform().position(), 0.0f))
            engine::Object::Destroy(fx, 2);
    }
    fireLight("flicker");
    destinationType = dtDead;
    // A zero force keeps the heading and drops the animation to its slowest speed, 0.8.
    ApplyForce({0, 0});
}

void SmallFishController::revive() {
    destinationType = dtRecharge;
    reviveDelay = kReviveSeconds;
    fireLight("Hide");
    setColor(birthColor);
}

// Keeps the light visible when the fish is off screen by clamping its viewport point to the edge:
// (1.4, 0.5) becomes (1, 0.5). The depth is left alone, so the light converts back at the fish's
// distance from the camera.
void SmallFishController::placeLightOnScreen() {
    engine::Object* light = whiteLight.get();
    engine::Camera* cam = engine::Camera::main();
    if (!light || !cam) return;
    Vec3 vp = cam->WorldToViewportPoint(transform().position());
    vp.x = engine::math::clamp01(vp.x);
    vp.y = engine::math::clamp01(vp.y);
    light->transform().setPosition(cam->ViewportToWorldPoint(vp));
}

void SmallFishController::fireLight(const char* trigger) {
    if (engine::Animator* a = whiteLightAnim.get()) a->SetTrigger(trigger);
}

void SmallFishController::setColor(Color c) {
    if (engine::SpriteRenderer* r = render.get()) r->color = c;
}

// Gives white without a renderer, which Awake then stores as the birth colour.
Color SmallFishController::color() const {
    engine::SpriteRenderer* r = render.get();
    return r ? r->color : Color::white();
}

void SmallFishController::setAnimatorSpeed(float speed) {
    if (engine::Animator* a = animator.get()) a->speed = speed;
}

// Switches all the 2D colliders on the object together, as a fish may carry more than one.
void SmallFishController::setColliderEnabled(bool on) {
    for (engine::Collider2D* c : gameObject().GetComponents<engine::Collider2D>()) c->setEnabled(on);
}
