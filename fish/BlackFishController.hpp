#pragma once
// A black fish: it circles its guardian points looking ahead with its sight
// light; a fish in the cone and within Const::blackFishSensor makes it stop,
// glow red and stare for 0.5 s (the game slows when the prey is the main fish),
// then rush for 1 s. Whatever it touches dies; then it recovers its light and
// patrols again. Steers round stones (tag "Stone") with line casts. A script
// can purify it into a small white fish that greets and follows the main fish.
// The same behaviour drives level 8's harmless big white guide (isBigWhite).
// Expects "#fish_zhuyu/#fish_zhuyu" and "MainJoystick" in its scene; on its object
// a Rigidbody2D, a trigger collider, an AudioSource (the patrol sound) and a
// child "collideCheck" a little ahead; `light2d` is the sight light.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/GameEnums.hpp"
#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class Light2D;
class Material;
class OnScreenJoystick;
class Rigidbody2D;
struct Prefab;
}  // namespace engine

class GamePlay;

class BlackFishController : public engine::Component {
public:
    engine::Handle<engine::Light2D> light2d;
    DestinationType destinationType = dtPatrol;
    float detectorLength = 6;    ///< world units of the obstacle line test
    float dodgeDurationVal = 3;  ///< seconds a dodge lasts
    /// Patrol centre (carries a ShouhuProperties) or the main fish.
    engine::Handle<engine::Object> destPoint;
    engine::Handle<GamePlay> gameplay;
    engine::Color eyeSightColor{1, 0.95f, 0.7f, 0.6f};
    float turnSpeed = 1;
    std::shared_ptr<engine::Prefab> blackToWhiteParticle;
    /// 0: prey spotted; 1: prey caught; 2: purified.
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
    std::vector<engine::Handle<engine::Object>> destinationArray;
    bool isLevel7part3 = false;
    engine::Vec3 moveToForce;
    /// The body object; its material carries "_FX_HDR", "_speed" and "_FX_purification".
    engine::Handle<engine::Object> blackFishBody;
    bool isSmallWhite = false;
    bool isBigWhite = false;
    int32_t patrolIndex = 0;
    engine::Handle<engine::Object> shadow2D;
    engine::Handle<engine::Object> shadow3D;

    // Run-time state, read by tests and by the autopilot; scenes do not set it.
    engine::Handle<engine::Object> mainFish;
    float targetAngle = 0;  ///< degrees
    engine::Handle<engine::Object> smallFish;
    float lookDuration = 0;  ///< seconds of staring left
    float rushDelay = 0;     ///< seconds of rushing left
    float dodgeDuration = -1;
    int32_t biasFactor = 0;
    float blackRedVal = 0;
    engine::Vec3 biasForce;
    engine::Vec2 lightPos;
    engine::Vec2 fishPos;
    float actionDuration = 0;
    engine::Vec3 helloOrigin;

    /// Purifies the fish into a small white one (scripts set dtStop first).
    void becomeSmallWhite();
    /// Turns the fish about the world's up axis through destPoint by delta x 0.41887903 degrees.
    engine::Vec3 getCirclePosition(float delta);
    /// The sight handler: the objects inside the sight light's cone this frame.
    void fishReach(const std::vector<engine::Handle<engine::Object>>& g);
    void TestAttack();
    /// Ends an attack: recharge (a chaser keeps chasing) and closes the slow moment.
    void finishAttack();
    /// The turning step towards f.
    void ApplyForce(engine::Vec2 f);
    /// The line test ahead and the fan search for a free way; output is the free direction x length.
    bool obstacleTest(float length, engine::Vec2& output);
    /// The sight light's colour now (the material "_Color" over the light's own).
    engine::Color sightColor() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

private:
    void patrol();
    void caught();
    bool playerHasControl() const;
    void setSightColor(engine::Color c);
    void setBodyFloat(const char* property, float value);
    engine::Vec3 randomForce(engine::Vec3 force);
    void playClip(size_t index);

    engine::Handle<engine::Object> collideCheck;
    engine::Handle<engine::AudioSource> patrolSound;
    engine::Handle<engine::AudioSource> audioSrc;
    engine::Handle<engine::OnScreenJoystick> joystick;
    engine::Handle<engine::Rigidbody2D> body;
    std::shared_ptr<engine::Material> blackMat;
    engine::Tween purifyTween;
    float randomDuration = 0;
    engine::Vec3 randomTempForce;
    int sightListener_ = 0;
};
