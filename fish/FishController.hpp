#pragma once
// The fish the player steers ("#fish_zhuyu/#fish_zhuyu", tag "MainFish"). Pushes its
// body along the stick each physics step, turns towards the stick, dies and revives,
// keeps the control ring under it and counts the swim statistics. Expects in its scene
// "Bounds" (box collider), "MainJoystick" (on-screen joystick), "GameDataManager" and
// a main camera; on its object a Rigidbody2D, a SpriteRenderer and the swim Animator.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/GameEnums.hpp"
#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Camera;
class OnScreenJoystick;
class Rigidbody2D;
class SpriteRenderer;
class Animator;
struct Prefab;
}  // namespace engine

class SmallFishController;

class FishController : public engine::Component {
public:
    float turnSpeed = 1;
    /// The glow around the fish; its Animator receives "SayHello", its SpriteRenderer is the glow colour.
    engine::Handle<engine::Object> whiteLight;
    std::vector<engine::Handle<engine::Object>> smallFishes;
    DestinationType destinationType = dtNone;
    /// Partner fish that joined, in joining order; a fish found again after being lost is listed again.
    std::vector<engine::Handle<SmallFishController>> smallFishArray;
    /// Every partner fish of the scene, each added by itself when it wakes.
    std::vector<engine::Handle<SmallFishController>> allSmallFishArray;
    /// Spawned where the fish dies, removed 2 s later.
    std::shared_ptr<engine::Prefab> deadEffect;
    /// Target of dtMoveTo, world units (z ignored).
    engine::Vec3 destinationPos;
    /// Outer control ring (an Image on a screen canvas) and inner ring (its radial fill shows revival).
    engine::Handle<engine::Object> circlePointer;
    engine::Handle<engine::Object> circlePointer2;
    /// Centre of the dtPatrol orbit; carries a ShouhuProperties with the orbit radius.
    engine::Handle<engine::Object> destPoint;
    bool followWaterPush = false;
    /// 0 for the first player, 1 for the second; the index into MenuInput's sticks.
    int32_t playerId = 0;
    /// Set by the level exit once this fish has left the level.
    bool isPass = false;
    /// The other player's fish (two players only).
    engine::Handle<engine::Object> partner;

    // Run-time state, read by tests and by the fish's neighbours; scenes do not set it.
    float targetAngle = 0;  ///< degrees
    int32_t stickMappedPlayerId = 1;
    int32_t maxControllers = 4;
    float deadDuration = 0;  ///< seconds of death left
    float reviveDelay = 0;   ///< seconds of dtRecharge left
    int32_t deadCount = 0;
    bool isLevel7Part3 = false;
    bool isMain = true;
    bool circleIsShow = false;
    bool fishPause = false;
    bool lastCircleShowValue = false;
    engine::Color birthColor;
    /// World box of "Bounds", taken when the fish wakes.
    engine::Rect bounds;

    /// Kills the fish: grey fade, revival countdown, 10 % steering (black fish and shock areas).
    void dead();
    /// Fades the control ring in or out over 0.3 s of real time.
    void showCircle(bool show);
    /// Finds the other player's fish (only with two players).
    void checkPartner();
    /// The turning step: heads towards dragForce, faster and with a quicker swim the longer it is.
    void ApplyForce(engine::Vec2 dragForce);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    /// The ring lives on the canvas, not on the fish: it goes away with the fish.
    void OnDisable() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

private:
    /// This frame's stick of the fish's player.
    engine::Vec2 stick() const;
    void placeCircle();
    void pauseRule();
    void setAnimatorSpeed(float speed);
    void setColor(engine::Color c);
    engine::Color color() const;
    void setRingFill(float fill);
    bool hasControl() const;

    engine::Handle<engine::OnScreenJoystick> joystick;
    engine::Handle<engine::SpriteRenderer> render;
    engine::Handle<engine::Rigidbody2D> body;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Camera> mainCamera;
    engine::Tween ringFade;
    engine::Tween ringFade2;
    bool hasBounds = false;
};
