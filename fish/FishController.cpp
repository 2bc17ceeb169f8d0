/*
 * Drives the player's fish as a state machine on destinationType, which other components may also
 * set. FixedUpdate pushes the body along the stick, while Update advances the state, pushes the
 * fish back from the world's edge and turns it. Death runs through dead(), the dtDead countdown
 * and a short dtRecharge before returning to dtNone. With two players, the partner handle links
 * both fish for revival, camera and ring. Awake must fill the component handles before colours are
 * set.
 */
#include "fish/FishController.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "core/SaturatingCount.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "fish/Recharge.hpp"
#include "fish/ShouhuProperties.hpp"
#include "fish/SmallFishController.hpp"
#include "fish/Steering.hpp"
#include "input/MenuInput.hpp"
#include "input/PadloomTest.hpp"
#include "level/CameraController.hpp"

using engine::Color;
using engine::Time;
using engine::Vec2;
using engine::Vec3;
using namespace fish_steering;

namespace {

constexpr float kDeadForce = 0.1f;  // share of the stick a dead or recharging fish keeps
constexpr float kRechargeSeconds = 0.5f;
constexpr float kRingFadeSeconds = 0.3f;  // real time
constexpr float kIdleAnimSpeed = 0.8f;
constexpr float kMaxAnimSpeed = 6.5f;
constexpr Color kDeadGrey{0.5f, 0.5f, 0.5f, 1};
constexpr int kLevel8 = 7;  // zero-based: the fish there keeps the colour its scene gives it
constexpr int kEdgeTrophy = 6;
constexpr int kStoneTrophy = 13;

engine::ui::Image* imageOf(const engine::Handle<engine::Object>& h) {
    engine::Object* o = h.get();
    return o ? o->GetComponent<engine::ui::Image>() : nullptr;
}

FishController* controllerOf(const engine::Handle<engine::Object>& h) {
    engine::Object* o = h.get();
    return o ? o->GetComponent<FishController>() : nullptr;
}

/// Points the main camera's follow at an object (two players share one camera).
void cameraFollows(engine::Object* target) {
    engine::Camera* cam = engine::Camera::main();
    if (auto* follow = cam ? cam->GetComponent<CameraController>() : nullptr) follow->Player = target;
}

}  // namespace

void FishController::Awake() {
    stickMappedPlayerId = 1;
    if (engine::Object* j = engine::Object::Find("MainJoystick"))
        joystick = j->GetComponent<engine::OnScreenJoystick>();
    if (engine::Object* light = whiteLight.get())
        if (auto* glow = light->GetComponent<engine::SpriteRenderer>())
            glow->material().setColor(Color(1, 1, 1, 0.5f));
    destinationType = dtNone;
    // The lists are not cleared here: partner fish that woke before this fish have
    // already put themselves into allSmallFishArray.
    render = GetComponent<engine::SpriteRenderer>();
    body = GetComponent<engine::Rigidbody2D>();
    animator = GetComponent<engine::Animator>();
    if (engine::Object* b = engine::Object::Find("Bounds"))
        if (auto* box = b->GetComponent<engine::BoxCollider2D>()) {
            bounds = box->bounds();
            hasBounds = true;
        }

    const GameSaveData& save = GameSaveData::current;
    // setColor writes through render, so this has to follow its assignment above. The saved skin
    // id is clamped to the table, which keeps a bad save from reading outside it.
    if (save.currentLevelNumber != kLevel8 && playerId == 0) {
        size_t skin = static_cast<size_t>(
            std::clamp<int32_t>(save.currentSkinId, 0, int32_t(Const::FishColor.size()) - 1));
        setColor(Const::FishColor[skin]);
    } else if (playerId > 0) {
        setColor(Const::FishColor[7]);
    }
    // Read back after the skin is applied, since the recharge step is given this as the fish's
    // living colour.
    birthColor = color();

    GameDataManager* manager = GameDataManager::scene();
    // Both numbers count from zero: 6 and 2 mean level 7, part 3.
    isLevel7Part3 = manager && manager->partNumber == 2 && manager->levelNumber == 6;

    checkPartner();
    mainCamera = engine::Camera::main();
    for (engine::ui::Image* ring : {imageOf(circlePointer), imageOf(circlePointer2)})
        if (ring) ring->color = Color(1, 1, 1, 0);
}

Vec2 FishController::stick() const {
    MenuInput& input = MenuInput::inst();
    Vec2 v;
    if (playerId >= 0 && playerId < MenuInput::kSticks) v = input.thumbstick_left[size_t(playerId)];
    // The pad is a fallback: it counts only while the stick reads exactly zero. A playerId outside
    // the stick range also arrives here with zero.
    if (PadloomTest::mUsePadloom && v == Vec2{})
        if (PadloomTest* pad = PadloomTest::instance.get()) v = {pad->x, pad->y};
    return v;
}

bool FishController::hasControl() const {
    // A scene without "MainJoystick" (tests, showcase scenes) leaves steering on.
    engine::OnScreenJoystick* j = joystick.get();
    return (!j || j->enable) && Const::gameState == gsGame;
}

void FishController::FixedUpdate() {
    if (!hasControl()) {
        // A zero force still finishes the turn towards the last heading and drops the swim
        // animation to idle speed.
        ApplyForce({0, 0});
        return;
    }
    Vec2 v = stick();
    GameSaveData& save = GameSaveData::current;
    if (std::fabs(v.x) <= 0.01f && std::fabs(v.y) <= 0.01f)
        save.staySeconds += Time::deltaTime;
    else
        save.staySeconds = 0;
    // Scaled after the idle test, so a dead fish whose player holds the stick does not count as
    // staying still.
    if (destinationType == dtDead || destinationType == dtRecharge) v *= kDeadForce;
    if (engine::Rigidbody2D* rb = body.get()) {
        rb->AddForce(v);
        // Squared speed on purpose: the swim achievement's threshold is measured on it.
        save.swimDistance += rb->velocity().sqrLength() * Time::deltaTime;
    }
}

void FishController::Update() {
    placeCircle();
    // Called ahead of the state switch so that no early return there can miss a pause beginning or
    // ending.
    pauseRule();
    // Nothing below runs during a puzzle, so a death countdown stands still until it is over.
    if (Const::gameState == gsPuzzle) {
        ApplyForce({0, 0});
        return;
    }
    const float dt = Time::deltaTime;
    engine::Transform& tf = transform();

    // States that break go on to the edge push and stick steering below; those that return skip
    // both. A dead or recharging fish therefore still steers, weakly.
    switch (destinationType) {
        case dtRecharge:
            if (fish_recharge::step(render.get(), birthColor, reviveDelay, dt)) {
                destinationType = dtNone;
                if (Const::playerCount > 1 && isMain) cameraFollows(&gameObject());
            }
            break;
        case dtPatrol: {
            engine::Object* centre = destPoint.get();
            if (!centre) break;
            Vec2 pos = tf.position().xy();
            Vec2 c = centre->transform().position().xy();
            auto* props = centre->GetComponent<ShouhuProperties>();
            float r = props ? props->radius : 0;
            // Inside the radius the fish aims straight outwards, outside it along the tangent, so
            // it settles around the circle. With radius 3 and the fish 2 units right of the
            // centre, the aim lies 50 units further right and f is (1, 0).
            Vec2 aim = Vec2::distance(pos, c) <= r ? pos + (pos - c).normalized() * 50
                                                   : Const::tangentPoint(pos, c, r, 0);
            Vec2 f = (aim - pos).normalized();
            if (engine::Rigidbody2D* rb = body.get()) rb->AddForce(f);
            turnSpeed = 1.1f;
            ApplyForce(f);
            return;
        }
        case dtStop:
            return;
        case dtDead: {
            // Tried again each frame, because the second fish may have joined since this one died.
            checkPartner();
            FishController* other = controllerOf(partner);
            // With two players the countdown stops while a living partner is farther away than
            // smallFishSensor: it has to swim over to help. If the partner is gone, not in dtNone
            // or already through the exit, the countdown runs by itself, so nobody waits for help
            // that cannot come.
            bool partnerWaits = other && Const::playerCount >= 2 && other->destinationType == dtNone &&
                                Vec2::distance(other->transform().position().xy(), tf.position().xy()) >=
                                    Const::smallFishSensor &&
                                !other->isPass;
            if (!partnerWaits) deadDuration -= dt;
            if (deadDuration > 0) {
                // Each frame covers a dt share of what is left, so about 63 % of the way to grey
                // is done after one second.
                setColor(Color::lerp(color(), kDeadGrey, dt));
                // Must match the duration set in dead() for the ring to fill evenly: with full at
                // 1 and 0.25 s left, the fill is 0.75.
                float full = (isLevel7Part3 || Const::playerCount >= 2) ? 1.0f : Const::deadDelay;
                setRingFill(1 - deadDuration / full);
            } else {
                setRingFill(1);
                destinationType = dtRecharge;
                reviveDelay = kRechargeSeconds;
            }
            break;
        }
        case dtSayHello:
            if (engine::Object* light = whiteLight.get())
                if (auto* anim = light->GetComponent<engine::Animator>()) anim->SetTrigger("SayHello");
            destinationType = dtNone;
            break;
        case dtMoveTo: {
            Vec3 pos = tf.position();
            Vec3 target{destinationPos.x, destinationPos.y, pos.z};
            // The state ends here, but this frame still takes its last step. The step is a dt
            // share of the remaining distance, so the fish slows as it arrives: from 5 units away,
            // reaching 0.1 takes about 3.9 s.
            if (Vec3::distance(pos, target) < 0.1f) destinationType = dtNone;
            tf.setPosition(Vec3::lerp(pos, target, engine::math::clamp01(dt)));
            targetAngle = headingOf((target - pos).xy());
            tf.setRotation(turnTowards(tf.rotation(), targetAngle, dt * 10));
            setAnimatorSpeed(kMaxAnimSpeed);
            return;
        }
        // Listed one by one without a default, so compiler warnings can point out a new state that
        // has no case.
        case dtNone:
        case dtMainFish:
        case dtGroup:
        case dtHelloFlower:
        case dtPreFlower:
        case dtFlower:
        case dtSmallFish:
        case dtRunAway:
        case dtLost:
        case dtRush:
            break;
    }

    Vec2 pos = tf.position().xy();
    if (hasBounds && !bounds.contains(pos)) {
        // The force is the vector back to the nearest point of the box, so it grows with distance:
        // 2 units beyond the right edge gives (-2, 0). It comes before the control check and thus
        // works while steering is off.
        if (engine::Rigidbody2D* rb = body.get()) rb->AddForce(closestPoint(bounds, pos) - pos);
        if (isLevel7Part3) {
            GameSaveData::current.level7WorldEdge = true;
            GameDataManager::checkTrophy(kEdgeTrophy);
        }
    }

    if (!hasControl()) return;

    Vec2 v = stick();
    float m = v.sqrLength();
    // Each death in this part makes turning and the swim animation more sluggish: a full stick
    // gives 1/5 at first and 1/11 after three deaths. The push in FixedUpdate is not reduced by
    // this.
    if (isLevel7Part3) m = m / float(2 * deadCount + 5);
    float o = destinationType == dtDead ? kDeadForce : 1.0f;
    if (m > 0.001f) {
        targetAngle = headingOf(v);
        if (engine::Object* ring = circlePointer.get()) ring->transform().setRotation(targetAngle - 90);
    }
    // With a full stick and turnSpeed 1, a living fish turns at 2 + 1 = 3 and a dead one at 2 +
    // 0.1 = 2.1. The dead fish's animation speed would be 0.65, so the clamp holds it at 0.8.
    tf.setRotation(turnTowards(tf.rotation(), targetAngle, dt * (2 * m + o * turnSpeed)));
    setAnimatorSpeed(std::clamp(o * m * kMaxAnimSpeed, kIdleAnimSpeed, kMaxAnimSpeed));
    placeCircle();
    // Runs last on purpose of order: the drift's heading and animation speed replace those just
    // taken from the stick.
    if (followWaterPush)
        if (engine::Rigidbody2D* rb = body.get()) ApplyForce(rb->velocity() * 10);
}

void FishController::ApplyForce(Vec2 dragForce) {
    float s = dragForce.sqrLength();
    if (s > 0.001f) targetAngle = headingOf(dragForce);
    engine::Transform& tf = transform();
    // s is the squared length, so doubling the force adds four times as much turning. The
    // animation reaches its top speed at s = 0.2, a force of about 0.45.
    tf.setRotation(turnTowards(tf.rotation(), targetAngle, (s * 1.1f + turnSpeed) * Time::deltaTime));
    setAnimatorSpeed(std::clamp(s * kMaxAnimSpeed * 5, kIdleAnimSpeed, kMaxAnimSpeed));
}

// Has no guard of its own: calling it on a dead fish restarts the countdown and counts another
// death. Callers check destinationType first, as the shock area does.
void FishController::dead() {
    if (deadEffect) {
        if (engine::Object* fx = engine::instantiate(*deadEffect, nullptr, transform().position(), 0.0f))
            engine::Object::Destroy(fx, 2);
    }
    destinationType = dtDead;
    deadDuration = (isLevel7Part3 || Const::playerCount != 1) ? 1.0f : Const::deadDelay;
    deadCount += 1;
    // Tested after the increment, so the fifth death is the first to last 10 s.
    if (isLevel7Part3 && deadCount >= 5) deadDuration = 10;
    checkPartner();
    // The camera moves over only to a partner that is alive and still in the level; this fish
    // takes it back when its recharge ends, if it is the main one.
    if (Const::playerCount > 1)
        if (FishController* other = controllerOf(partner);
            other && other->destinationType == dtNone && !other->isPass)
            cameraFollows(&other->gameObject());
}

void FishController::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (!collision.collider || !collision.collider->CompareTag("Stone")) return;
    const int32_t player = playerId;
    Const::PadSetVibration(player, 0, 100);
    Invoke(
        "stoneVibrationOff", [player] { Const::PadSetVibration(player, 0, 0); }, 0.5f);
    saturatingIncrease(GameSaveData::current.colideWithStoneTimes);
    GameDataManager::checkTrophy(kStoneTrophy);
}

void FishController::OnDisable() {
    // The fades are stopped before the alpha is cleared, or a running one would write its own
    // value back.
    ringFade.kill();
    ringFade2.kill();
    for (engine::ui::Image* ring : {imageOf(circlePointer), imageOf(circlePointer2)})
        if (ring) ring->color.a = 0;
    circleIsShow = false;
}

void FishController::showCircle(bool show) {
    float alpha = show ? 1.0f : 0.0f;
    auto fade = [alpha](engine::Tween& running, const engine::Handle<engine::Object>& ringObject) {
        // Ends the earlier fade so that two do not fight over one alpha. The new one starts from
        // the alpha of the moment, so reversing halfway does not jump.
        running.kill();
        if (!imageOf(ringObject)) return;
        engine::Handle<engine::Object> ring = ringObject;
        running = engine::tween::to(
                      [ring] {
                          engine::ui::Image* img = imageOf(ring);
                          return img ? img->color.a : 0.0f;
                      },
                      [ring](float a) {
                          if (engine::ui::Image* img = imageOf(ring)) img->color.a = a;
                      },
                      alpha, kRingFadeSeconds)
                      .setUpdate(true)
                      .setLink([ring] { return imageOf(ring) != nullptr; });
    };
    fade(ringFade, circlePointer);
    fade(ringFade2, circlePointer2);
    circleIsShow = show;
    // Passed on in one direction, from the main fish to its partner. The partner's isMain must be
    // false, or the two would call each other without end.
    if (isMain && Const::playerCount > 1)
        if (FishController* other = controllerOf(partner); other && other != this) other->showCircle(show);
}

// Cheap to call repeatedly: it returns once a partner is held. The object's name alone decides
// which fish is main, and isMain is set even when the search finds nobody.
void FishController::checkPartner() {
    if (Const::playerCount <= 1 || partner) return;
    if (gameObject().name() == "#fish_zhuyu") {
        if (engine::Object* fuyu = engine::Object::Find("fuyu"))
            if (engine::Transform* t = fuyu->transform().find("#fish_fuyu1/#fish_fuyu"))
                partner = &t->gameObject();
        isMain = true;
    } else {
        partner = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");
        isMain = false;
    }
}

void FishController::placeCircle() {
    engine::Object* ring = circlePointer.get();
    if (!ring) return;
    if (!mainCamera) mainCamera = engine::Camera::main();
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    Vec3 screen = cam->WorldToScreenPoint(transform().position());
    // The ring sits on a screen canvas, so it takes the fish's screen position but keeps its own
    // depth.
    ring->transform().setPosition(Vec3{screen.x, screen.y, ring->transform().position().z});
}

// fishPause makes each branch run once per change instead of every frame. A ring that was visible
// fades out on pause and returns afterwards; one that was hidden stays hidden. The fades need real
// time, since they play during the pause.
void FishController::pauseRule() {
    if (Const::gameState == gsPause && !fishPause) {
        fishPause = true;
        lastCircleShowValue = circleIsShow;
        if (circleIsShow) showCircle(false);
    } else if (Const::gameState != gsPause && fishPause) {
        fishPause = false;
        showCircle(lastCircleShowValue);
    }
}

void FishController::setAnimatorSpeed(float speed) {
    if (engine::Animator* a = animator.get()) a->speed = speed;
}

void FishController::setColor(Color c) {
    if (engine::SpriteRenderer* r = render.get()) r->color = c;
}

Color FishController::color() const {
    engine::SpriteRenderer* r = render.get();
    return r ? r->color : Color::white();
}

void FishController::setRingFill(float fill) {
    // Callers may pass values outside 0 to 1: with 10 s of death left and full at 1, the sum is -9
    // and the ring stays empty.
    if (engine::ui::Image* ring = imageOf(circlePointer2)) ring->fillAmount = engine::math::clamp01(fill);
}
