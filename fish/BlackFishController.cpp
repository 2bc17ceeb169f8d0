/*
 * Drives a black fish as a state machine: FixedUpdate acts on destinationType once per physics
 * step, and events switch the state between steps. On patrol, the sight light's listener calls
 * fishReach, which picks the prey and starts a stare; FixedUpdate counts that down into a rush,
 * and either a touch in OnTriggerEnter2D or the end of the rush leads through finishAttack to
 * recharge and back to patrol. Chasers with isLevel7part3 return to dtMoveTo instead. The timers
 * lookDuration, rushDelay and actionDuration belong to their states and must be set when the state
 * is entered. becomeSmallWhite closes the hunting path through isSmallWhite, which both event
 * handlers test first.
 */
#include "fish/BlackFishController.hpp"

#include <algorithm>
#include <cmath>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "fish/BlackGeneratorController.hpp"
#include "fish/FishController.hpp"
#include "fish/ShouhuProperties.hpp"
#include "fish/SmallFishController.hpp"
#include "fish/Steering.hpp"
#include "level/CameraController.hpp"
#include "level/GamePlay.hpp"

using engine::Color;
using engine::Time;
using engine::Vec2;
using engine::Vec3;
using namespace fish_steering;

namespace {

constexpr float kStareSeconds = 0.5f;
constexpr float kRushSeconds = 1;
constexpr float kRushForce = 50;
constexpr float kStareSlowSpeed = 0.1f;  // time scale while the main fish is stared at
constexpr int kMaxBias = 180;
constexpr int kFanSteps = 36;     // 10 degrees apart
constexpr float kPointReach = 2;  // world units: a patrol point counts as reached
constexpr float kPointSkip = 3;   // world units: a point this close is passed over
constexpr float kMaxPull = 10;
constexpr float kCircleDegrees = 0.41887903f;
constexpr float kHelloSeconds = 1;
constexpr float kPurifySeconds = 3;
constexpr float kParticleSeconds = 6;
constexpr int kDodgeTrophy = 5;
constexpr int kCaughtTrophy = 8;
constexpr Color kRed{1, 0, 0, 1};

bool isPartnerTag(const engine::Collider2D& c) {
    return c.CompareTag("SmallFish") || c.CompareTag("SmallFish_Level2Part1");
}

// The fish looks along its local x axis, so a rotation of 0 faces right; the fan in obstacleTest
// measures its angles the same way.
Vec2 facing(const engine::Transform& t) { return t.right(); }

// A stone on a cast; the stones are known by their tag, whatever layer the scene put them on.
bool stoneOn(Vec2 origin, Vec2 dir, float length) {
    // All hits are examined, because another collider nearer to the origin would hide the stone if
    // just the first were taken.
    for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(origin, dir, length))
        if (hit.collider && !hit.collider->isTrigger && hit.collider->CompareTag("Stone")) return true;
    return false;
}

void shakeCamera() {
    if (engine::Camera* cam = engine::Camera::main())
        if (auto* cc = cam->GetComponent<CameraController>()) cc->ShakeCamera();
}

}  // namespace

// Without the main fish, setup stops here and mainFish stays empty, which FixedUpdate and
// OnTriggerEnter2D test before doing anything.
void BlackFishController::Awake() {
    engine::Object* main = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");
    if (!main) return;
    mainFish = main;
    if (engine::Light2D* light = light2d.get()) {
        engine::Handle<BlackFishController> self(this);
        // The listener holds a handle and not the raw pointer, so a call that comes after this
        // component is gone does nothing. The id is kept for OnDestroy.
        sightListener_ =
            light->addFieldOfViewListener([self](const std::vector<engine::Handle<engine::Object>>& g) {
                if (BlackFishController* c = self.get()) c->fishReach(g);
            });
        light->material().setColor("_Color", eyeSightColor);
    }
    if (engine::Transform* check = transform().find("collideCheck")) collideCheck = &check->gameObject();
    if (engine::Object* gp = engine::Object::Find("GamePlay")) gameplay = gp->GetComponent<GamePlay>();
    isSmallWhite = false;
    // Looked up before the second source is added, so it is the one the scene supplied. Spotting,
    // catching and purifying clips go through the second source, and becomeSmallWhite can stop the
    // patrol sound without cutting them.
    patrolSound = GetComponent<engine::AudioSource>();
    auto& second = gameObject().AddComponent<engine::AudioSource>();
    second.playOnAwake = false;
    second.spatialBlend = 0.6f;
    audioSrc = &second;
    Const::bindAudioSource(patrolSound.get());
    Const::bindAudioSource(&second);
    if (engine::Object* j = engine::Object::Find("MainJoystick"))
        joystick = j->GetComponent<engine::OnScreenJoystick>();
    body = GetComponent<engine::Rigidbody2D>();
    if (engine::Object* b = blackFishBody.get())
        if (auto* sprite = b->GetComponent<engine::SpriteRenderer>()) blackMat = sprite->materialPtr();
    targetAngle = transform().rotation();
}

void BlackFishController::OnDestroy() {
    // An id of 0 means that Awake never registered a listener, as when it found no main fish or no
    // light.
    if (engine::Light2D* light = light2d.get(); light && sightListener_)
        light->removeFieldOfViewListener(sightListener_);
    purifyTween.kill();
}

// A scene without a joystick counts as player control, so the main fish can be hunted there; a
// disabled joystick protects it from both sight and touch.
bool BlackFishController::playerHasControl() const {
    engine::OnScreenJoystick* j = joystick.get();
    return !j || j->enable;
}

// With no light the resting colour is returned, so dtRecharge finds nothing to restore and ends in
// its first step.
Color BlackFishController::sightColor() const {
    engine::Light2D* light = light2d.get();
    return light ? light->material().getColor("_Color", eyeSightColor) : eyeSightColor;
}

void BlackFishController::setSightColor(Color c) {
    if (engine::Light2D* light = light2d.get()) light->material().setColor("_Color", c);
}

void BlackFishController::setBodyFloat(const char* property, float value) {
    if (blackMat) blackMat->setFloat(property, value);
}

// A missing source, an index past the end of the list or an empty slot gives silence, so scenes
// may fill just some of the clips.
void BlackFishController::playClip(size_t index) {
    engine::AudioSource* a = audioSrc.get();
    if (a && index < audioClips.size() && audioClips[index]) a->PlayOneShot(audioClips[index]);
}

// Adds a wandering push of up to 1.5 units, redrawn every 0.2 to 0.6 s, so that following does not
// look like a straight line. The sum is cut to length 10: a pull of length 20 is halved, while a
// shorter one passes unchanged and a zero sum is never divided.
Vec3 BlackFishController::randomForce(Vec3 force) {
    randomDuration -= Time::deltaTime;
    if (randomDuration < 0) {
        randomDuration = engine::Random::range(0.2f, 0.6f);
        randomTempForce = Vec3{engine::Random::insideUnitCircle() * 1.5f, 0};
    }
    Vec3 sum = force + randomTempForce;
    float len = sum.length();
    return len > kMaxPull ? sum * (kMaxPull / len) : sum;
}

// Only turns the fish; the caller adds the force to the body itself. A nearly zero f has no usable
// heading, so the old targetAngle and rotation stay.
void BlackFishController::ApplyForce(Vec2 f) {
    if (f.sqrLength() <= 0.001f) return;
    targetAngle = headingOf(f);
    engine::Transform& tf = transform();
    tf.setRotation(turnTowards(tf.rotation(), targetAngle, Time::deltaTime * 4));
}

void BlackFishController::FixedUpdate() {
    engine::Object* main = mainFish.get();
    if (!main) return;
    const float dt = Time::deltaTime;
    engine::Transform& tf = transform();
    Vec3 own = tf.position();
    Vec3 mainPos = main->transform().position();
    engine::Rigidbody2D* rb = body.get();

    // A purified fish greets only when destPoint is the main fish. dtMainFish and dtSayHello are
    // excluded so the greeting does not restart while it runs or while the fish follows; a fish in
    // dtLost greets again once the main fish is near.
    if (isSmallWhite && Vec3::distance(own, mainPos) < Const::smallFishSensor &&
        destinationType != dtMainFish && destinationType != dtSayHello && destPoint.get() == main) {
        // The pivot lies 0.6 to the right of the fish, which gives dtSayHello a radius to turn on;
        // a pivot at the fish itself would leave it standing.
        helloOrigin = own + Vec3{0.6f, 0, 0};
        destinationType = dtSayHello;
        if (auto* col = GetComponent<engine::Collider2D>()) col->setEnabled(false);
        actionDuration = 0;
    }

    switch (destinationType) {
        case dtRecharge: {
            Color c = sightColor();
            const Color& e = eyeSightColor;
            // Each step covers only a fraction dt of the gap, so the colour nears its goal without
            // landing on it; within 0.1 per channel it is snapped. With the default colour, a full
            // stare takes green from 0.95 to about 0.58, and the way back to 0.85 lasts about 1.3
            // s.
            if (std::fabs(c.r - e.r) < 0.1f && std::fabs(c.g - e.g) < 0.1f && std::fabs(c.b - e.b) < 0.1f) {
                setBodyFloat("_FX_HDR", 0);
                setBodyFloat("_speed", 5);
                setSightColor(e);
                destinationType = dtPatrol;
            } else {
                setSightColor(Color::lerp(c, e, dt));
                blackRedVal = std::lerp(blackRedVal, 0.0f, dt);
                setBodyFloat("_FX_HDR", 10 * blackRedVal);
                setBodyFloat("_speed", 5);
            }
            break;
        }
        case dtMainFish: {
            Vec3 f = randomForce(mainPos - own);
            float d = Vec3::distance(mainPos, own);
            // Beyond this distance the follower gives up. dtLost applies no force, so the body
            // just drifts until the greeting test above picks it up again.
            if (d > Const::smallFishBreak) {
                destinationType = dtLost;
                break;
            }
            // Full pull when far, about half in the middle band, and one and a half times when
            // close. The pull itself shrinks with distance once it is under the cap of 10, so the
            // close factor partly makes up for that.
            float k = d > Const::smallFishFollow ? 1.0f : d > Const::smallFishFollow * 0.5f ? 0.55f : 1.55f;
            if (rb) rb->AddForce(Vec2{f.x * k, f.y * k});
            ApplyForce(f.xy());
            break;
        }
        case dtSmallFish: {
            // Repeated every step, so pushes from other bodies cannot move the fish while it
            // stares.
            if (rb) rb->setVelocity({0, 0});
            lookDuration -= dt;
            if (lookDuration < 0) {
                destinationType = dtRush;
                rushDelay = kRushSeconds;
                // Gives the game its normal speed back before the rush. It is called for small
                // prey too, although only the main fish slows the game in fishReach.
                Const::speedUp(1, 1);
                break;
            }
            blackRedVal = std::lerp(blackRedVal, 1.0f, dt);
            setBodyFloat("_FX_HDR", 10 * blackRedVal);
            setBodyFloat("_speed", 15);
            setSightColor(Color::lerp(sightColor(), kRed, dt));
            // If the prey is gone, the last targetAngle stands and the attack still runs its
            // course.
            if (engine::Object* prey = smallFish.get())
                targetAngle = headingOf((prey->transform().position() - own).xy());
            // The turn keeps its real-time speed while the stare slows the game.
            float scale = std::max(Time::timeScale, 0.01f);
            tf.setRotation(turnTowards(tf.rotation(), targetAngle, turnSpeed * 10 / scale * dt));
            break;
        }
        case dtPatrol:
            patrol();
            break;
        case dtStop:
            if (rb) rb->setVelocity({0, 0});
            break;
        case dtSayHello: {
            float a = dt * engine::kDeg2Rad;
            Vec2 r = (own - helloOrigin).xy();
            // Plane rotation of the offset from the pivot by a; the distance to helloOrigin is
            // kept, and so is the fish's depth.
            Vec2 turned{r.x * std::cos(a) - r.y * std::sin(a), r.x * std::sin(a) + r.y * std::cos(a)};
            Vec3 now{helloOrigin.xy() + turned, own.z};
            tf.setPosition(now);
            // One step's movement is tiny and would fall under ApplyForce's lower limit, so it is
            // scaled by 100; only its direction matters there.
            ApplyForce((now - own).xy() * 100);
            actionDuration += dt;
            if (actionDuration > kHelloSeconds) destinationType = dtMainFish;
            break;
        }
        case dtMoveTo:
            // The force was fixed by whoever set dtMoveTo and is not aimed again here, so a chaser
            // holds its line even when the main fish turns aside.
            if (rb) rb->AddForce(moveToForce.xy());
            ApplyForce(moveToForce.xy());
            break;
        case dtRush:
            rushDelay -= dt;
            // A catch leaves dtRush through finishAttack, so the timer can run out only when
            // nothing was caught. The dodge is counted whichever kind of fish was stared at.
            if (rushDelay < 0) {
                // The prey got away.
                GameSaveData::current.dodgeBlackAttack += 1;
                GameDataManager::checkTrophy(kDodgeTrophy);
                finishAttack();
                break;
            }
            // There is no steering in a rush: it follows the direction reached at the end of the
            // stare, which is what lets the prey slip aside.
            if (rb) rb->AddForce(facing(tf) * kRushForce);
            break;
        case dtNone:
        case dtGroup:
        case dtHelloFlower:
        case dtPreFlower:
        case dtFlower:
        case dtDead:
        case dtRunAway:
        case dtLost:
            break;
    }
}

// Adds up two forces: a push along the free way found by obstacleTest and a pull towards the
// patrol point, weighted against each other by biasFactor.
void BlackFishController::patrol() {
    engine::Transform& tf = transform();
    Vec2 own = tf.position().xy();
    Vec2 output{0, 0};
    // Below zero means no dodge is running, so the way ahead is tested. During a dodge the last
    // biasForce and biasFactor are kept while the time runs down, which holds the fish on its way
    // round the stone.
    if (dodgeDuration < 0) {
        if (obstacleTest(detectorLength, output)) {
            biasForce = Vec3{output, 0};
            biasFactor = std::min(biasFactor + 1, kMaxBias);
        } else {
            biasFactor = std::max(biasFactor - 1, 0);
        }
    } else {
        dodgeDuration -= Time::deltaTime;
    }

    engine::Object* dest = destPoint.get();
    if (destinationArray.size() > 1 && dest &&
        Vec2::distance(own, dest->transform().position().xy()) < kPointReach) {
        // The index moves on even when the next point is missing or closer than kPointSkip, but
        // destPoint then stays. The fish is still within reach of the old point in the next step,
        // so the point after that is tried, and crowded points are passed over one per step.
        patrolIndex = (patrolIndex + 1) % int32_t(destinationArray.size());
        engine::Object* next = destinationArray[size_t(patrolIndex)].get();
        if (next && Vec2::distance(own, next->transform().position().xy()) > kPointSkip) destPoint = next;
        dest = destPoint.get();
    }
    if (!dest) return;

    Vec2 centre = dest->transform().position().xy();
    float d = Vec2::distance(own, centre);
    auto* shouhu = dest->GetComponent<ShouhuProperties>();
    float r = shouhu ? shouhu->radius : 0;
    Vec2 aim = d < r ? output : Const::tangentPoint(own, centre, r, 0);
    Vec2 u = (aim - own).normalized();
    // A factor of 0 gives no push and a pull of 10. With a detectorLength of 6, a factor of 1
    // gives a push of 1.2 and a pull of 5, and 2 gives 2.4 and about 3.3, so repeated obstacles
    // outweigh the patrol point.
    Vec2 f = biasForce.xy() * (float(biasFactor) * 0.2f) + u * (10.0f / float(biasFactor + 1));
    // Push and pull can cancel out, or the fish can sit on its aim; a small force straight ahead
    // keeps it moving so that it does not stall there.
    if (f.sqrLength() < 0.01f) {
        engine::Object* check = collideCheck.get();
        Vec2 ahead = check ? check->transform().position().xy() : own + facing(tf);
        f = (ahead - own).normalized() * 2;
    }
    if (engine::Rigidbody2D* rb = body.get()) rb->AddForce(f);
    ApplyForce(f);
}

// Besides its answer, this changes dodgeDuration: a free way found in the fan starts a dodge, and
// a clear view ahead raises a negative value to 0, so patrol skips the test for one step. While a
// dodge runs it returns true and leaves output untouched.
bool BlackFishController::obstacleTest(float length, Vec2& output) {
    if (dodgeDuration > 0) return true;
    engine::Transform& tf = transform();
    Vec2 own = tf.position().xy();
    if (!stoneOn(own, facing(tf), length)) {
        if (dodgeDuration < 0) dodgeDuration = 0;
        return false;
    }
    // The fan opens counterclockwise from the heading and takes the first free direction, not the
    // nearest on either side: at 30 degrees with stones up to 50, it picks 60. If all directions
    // are blocked, no dodge starts and output is unchanged.
    for (int i = 0; i < kFanSteps; ++i) {
        float a = (tf.rotation() + 10.0f * float(i)) * engine::kDeg2Rad;
        Vec2 dir{std::cos(a), std::sin(a)};
        if (stoneOn(own, dir, length)) continue;
        if (dodgeDuration < 0) dodgeDuration = dodgeDurationVal;
        output = dir * length;
        return true;
    }
    return false;
}

void BlackFishController::fishReach(const std::vector<engine::Handle<engine::Object>>& g) {
    if (Const::gameState == gsPuzzle) return;
    // Only a patrolling fish or a chaser may take new prey; this keeps a stare, a rush or a
    // recharge from being restarted each time the light reports.
    if (destinationType != dtMoveTo && destinationType != dtPatrol) return;
    if (isSmallWhite || isBigWhite) return;
    engine::Light2D* light = light2d.get();
    for (const auto& h : g) {
        engine::Object* o = h.get();
        if (!o) continue;
        lightPos = light ? light->transform().position().xy() : transform().position().xy();
        fishPos = o->transform().position().xy();
        if (!o->name().starts_with("#fish") || Vec2::distance(lightPos, fishPos) >= Const::blackFishSensor)
            continue;
        // The light does not shine through stones.
        Vec2 to = fishPos - lightPos;
        if (to.length() > 0.01f && stoneOn(lightPos, to.normalized(), to.length())) continue;
        // Small prey starts the stare without slowing the game, and needs no player control.
        if (auto* small = o->GetComponent<SmallFishController>()) {
            DestinationType s = small->destinationType;
            if (s != dtDead && s != dtFlower && s != dtPreFlower && s != dtRecharge) {
                smallFish = o;
                destinationType = dtSmallFish;
                lookDuration = kStareSeconds;
                playClip(0);
            }
        }
        auto* fish = o->GetComponent<FishController>();
        if (!fish || fish->destinationType == dtDead || fish->destinationType == dtRecharge ||
            !playerHasControl())
            return;
        // The level number counts from zero, so 1 belongs to the level 2 flag and 4 to the level 5
        // flag. Being seen is enough to lose them, even if the rush then misses.
        const int32_t level = GameSaveData::current.currentLevelNumber;
        if (level == 1) GameSaveData::current.level2NeverBeLooked = false;
        if (level == 4) GameSaveData::current.level5NeverBeLooked = false;
        smallFish = o;
        destinationType = dtSmallFish;
        lookDuration = kStareSeconds;
        Const::slowDown(1, kStareSlowSpeed, true);
        playClip(0);
        return;
    }
}

// Starts a stare of 1 s without a sighting: smallFish stays as it was, and neither the clip nor
// the slow motion is started.
void BlackFishController::TestAttack() {
    lookDuration = 1;
    destinationType = dtSmallFish;
}

void BlackFishController::finishAttack() {
    destinationType = isLevel7part3 ? dtMoveTo : dtRecharge;
    Const::speedUp(1, 1);
}

void BlackFishController::caught() {
    finishAttack();
    shakeCamera();
    playClip(1);
}

// A touch kills in whatever state the black fish is, patrol included, and sends it to recharge or
// back to the chase. Victims already dead are passed over, so touching them again counts nothing.
void BlackFishController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (Const::gameState == gsPuzzle || isSmallWhite || isBigWhite) return;
    if (!mainFish) return;
    if (isPartnerTag(other)) {
        auto* small = other.GetComponentInParent<SmallFishController>();
        if (!small) return;
        DestinationType s = small->destinationType;
        if (s == dtPreFlower || s == dtFlower || s == dtDead) return;
        small->dead();
        caught();
        Const::PadSetVibration(0, 125, 125);
        Invoke(
            "vibrationOff", [] { Const::PadSetVibration(0, 0, 0); }, 1);
        return;
    }
    if (!other.CompareTag("MainFish")) return;
    auto* fish = other.GetComponentInParent<FishController>();
    if (!fish || !playerHasControl() || fish->destinationType == dtDead ||
        fish->destinationType == dtRecharge)
        return;
    fish->dead();
    caught();
    const int32_t player = fish->playerId;
    Const::PadSetVibration(player, 255, 255);
    // The player number is copied into the callback, so stopping the vibration does not depend on
    // the caught fish.
    Invoke(
        "vibrationOff", [player] { Const::PadSetVibration(player, 0, 0); }, 1);
    // This count is what BlackGeneratorController compares with deadLimit and ChaseStoryController
    // turns into subtitles.
    if (isLevel7part3)
        if (engine::Object* gen = engine::Object::Find("BlackGenerator"))
            if (auto* g = gen->GetComponent<BlackGeneratorController>()) g->deadCounter += 1;
    GameSaveData::current.attackedTimes += 1;
    GameDataManager::checkTrophy(kCaughtTrophy);
}

void BlackFishController::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (!collision.collider || !collision.collider->CompareTag("Stone")) return;
    Vec2 ignored{0, 0};
    // Called for its effect on dodgeDuration; the free direction is dropped, so biasForce stays as
    // patrol last set it.
    obstacleTest(detectorLength, ignored);
}

// Moves the fish as well as returning the new position, and keeps its x-z distance from destPoint.
// A delta of 3 turns it by about 1.26 degrees; without a destPoint it stays put.
Vec3 BlackFishController::getCirclePosition(float delta) {
    engine::Transform& tf = transform();
    engine::Object* dest = destPoint.get();
    if (!dest) return tf.position();
    // About the world's up axis, as the original rig turned it: x and depth change, y stays.
    Vec3 c = dest->transform().position();
    Vec3 p = tf.position();
    float a = delta * kCircleDegrees * engine::kDeg2Rad;
    float dx = p.x - c.x, dz = p.z - c.z;
    Vec3 now{c.x + dx * std::cos(a) + dz * std::sin(a), p.y, c.z - dx * std::sin(a) + dz * std::cos(a)};
    tf.setPosition(now);
    return now;
}

// Starts a fade of 3 s and changes the fish's form when that ends, but the switches at the bottom
// act at once. destinationType is not touched, so a fish that is not in dtStop would go on with
// its current state during the fade.
void BlackFishController::becomeSmallWhite() {
    if (engine::AudioSource* s = patrolSound.get()) s->Stop();
    playClip(2);
    if (engine::Object* s = shadow2D.get()) s->SetActive(true);
    if (engine::Object* s = shadow3D.get()) s->SetActive(false);

    Vec3 p = getCirclePosition(3);
    if (blackToWhiteParticle)
        if (engine::Object* fx =
                engine::instantiate(*blackToWhiteParticle, nullptr, Vec3{p.x, p.y, -1}, 0.0f))
            engine::Object::Destroy(fx, kParticleSeconds);

    std::shared_ptr<engine::Material> mat = blackMat;
    engine::Handle<BlackFishController> self(this);
    // The tween outlives this call, so its value lives on the heap, shared by the getter and the
    // setter.
    auto amount = std::make_shared<float>(0.0f);
    // An earlier fade is stopped first, or two tweens would write the same material property.
    purifyTween.kill();
    purifyTween = engine::tween::sequence()
                      .append(engine::tween::to([amount] { return *amount; },
                                                [amount, mat](float v) {
                                                    *amount = v;
                                                    if (mat) mat->setFloat("_FX_purification", v);
                                                },
                                                5.0f, kPurifySeconds))
                      .appendCallback([self] {
                          BlackFishController* c = self.get();
                          if (!c) return;
                          if (auto* anim = c->GetComponent<engine::Animator>()) {
                              anim->setEnabled(true);
                              anim->SetTrigger("becomeSmallWhite");
                          }
                          if (auto* sprite = c->GetComponent<engine::SpriteRenderer>())
                              sprite->setEnabled(true);
                          if (engine::Object* shadow = engine::Object::Find("#blackfish/BlackFishShadow"))
                              if (auto* a = shadow->GetComponent<engine::Animator>())
                                  a->SetTrigger("becomeSmallWhite");
                          c->transform().setLocalScale(Vec3{0.5f, 0.5f, 0.5f});
                      })
                      .setLink([self] { return static_cast<bool>(self); });

    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = Color::white();
    engine::Object* bodyObject = blackFishBody.get();
    // Hides the direct children except the body, whose material shows the fade.
    for (engine::Transform* child : transform().children()) {
        engine::Object& o = child->gameObject();
        if (&o != bodyObject && o.activeSelf()) o.SetActive(false);
    }
    if (auto* col = GetComponent<engine::Collider2D>()) col->setEnabled(false);
    // Set before the fade is over: from here on sight and touch are ignored, and FixedUpdate may
    // start the greeting.
    isSmallWhite = true;
}
