#pragma once
// A small coloured partner fish (tag "SmallFish"). Waits until the main fish comes
// within Const::smallFishSensor, greets it for 1 s and then follows it; a flower of
// its colour takes it (dtPreFlower, then dtFlower for good). Falls behind beyond
// Const::smallFishBreak and waits, marked at the screen edge, to be found again.
// Expects "#fish_zhuyu/#fish_zhuyu" and "Bounds" in its scene; on its object a
// Rigidbody2D, a Collider2D, a SpriteRenderer, an AudioSource and the swim Animator;
// `whiteLight` with an Animator that has the triggers "SayHello", "Hide", "flicker"
// and "AlwaysLight".

#include <memory>
#include <vector>

#include "core/GameEnums.hpp"
#include "engine/core/Component.hpp"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
struct Prefab;
}  // namespace engine

class FishController;
class FlowerController;

class SmallFishController : public engine::Component {
public:
    /// Degrees per second of the greeting circle.
    float helloSpeed = 360;
    DestinationType destinationType = dtNone;
    /// Target of dtMoveTo, world units.
    engine::Vec3 destinationPos;
    /// Spawned where the fish dies, removed 2 s later.
    std::shared_ptr<engine::Prefab> deadEffect;
    float targetAngle = 0;  ///< degrees
    float turnSpeed = 0.1f;
    std::vector<std::shared_ptr<engine::AudioClip>> sayHelloSound;
    engine::Handle<engine::Object> whiteLight;
    /// The flower the fish swims to; set by the flower together with dtPreFlower.
    engine::Handle<FlowerController> flowerController;
    /// False keeps the fish following at any distance.
    bool canBeLost = true;
    bool followWaterPush = false;

    // Run-time state, read by tests and neighbours; scenes do not set it.
    engine::Handle<engine::Object> mainFish;
    engine::Handle<FishController> mainFishController;
    float actionDuration = 0;  ///< seconds spent greeting
    float randomRotation = 0;  ///< degrees; drawn with each wobble, otherwise unused
    float randomDuration = 0;  ///< seconds until the next wobble offset
    engine::Vec3 randomTempForce;
    engine::Vec3 helloOrigin;
    engine::Vec3 destPos;
    engine::Color originColor;
    engine::Color birthColor;
    float reviveDelay = 0;
    engine::Rect bounds;

    /// Kills the fish; only a waiting or following fish can die.
    void dead();
    /// The wobbled pull: force plus an offset redrawn every 0.2-0.6 s, at most 10 long.
    engine::Vec3 randomForce(engine::Vec3 force);
    /// The turning step towards dragForce.
    void ApplyForce(engine::Vec2 dragForce);
    /// Swings the fish round origin by rotateSpeed degrees per second, facing where it moves.
    void swimCircle(engine::Vec3 origin, float rotateSpeed);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void revive();
    void meet();
    void placeLightOnScreen();
    void fireLight(const char* trigger);
    void setColor(engine::Color c);
    engine::Color color() const;
    void setAnimatorSpeed(float speed);
    void setColliderEnabled(bool on);

    engine::Handle<engine::AudioSource> audio;
    engine::Handle<engine::Animator> whiteLightAnim;
    engine::Handle<engine::SpriteRenderer> render;
    engine::Handle<engine::Rigidbody2D> body;
    engine::Handle<engine::Animator> animator;
    bool hasBounds = false;
};
