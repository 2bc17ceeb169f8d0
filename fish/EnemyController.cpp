/*
 * Kills fish that touch the trigger and stages the shock around each death. OnTriggerEnter2D sorts
 * the arriving collider by tag, leaves the dying to the fish's own dead(), then adds the skeleton
 * flash, camera shake, sound and one second of rumble. For the player's fish it also updates the
 * shock records in the save. Start must run first to fill the sound and joystick handles, though
 * both are checked again at each contact.
 */
#include "fish/EnemyController.hpp"

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "fish/FishController.hpp"
#include "fish/SmallFishController.hpp"
#include "level/CameraController.hpp"

namespace {

constexpr int kShockTrophy = 17;
constexpr float kFlashFade = 0.1f;  // real seconds
constexpr float kFlashHold = 0.2f;

// Reads and writes go through the handle, so a fade that outlives its renderer reads 0 and writes
// nothing.
engine::Tween boneFade(engine::Handle<engine::SpriteRenderer> bone, float alpha) {
    return engine::tween::to([bone] { return bone ? bone->color.a : 0.0f; },
                             [bone](float a) {
                                 if (engine::SpriteRenderer* s = bone.get()) s->color.a = a;
                             },
                             alpha, kFlashFade);
}

}  // namespace

void EnemyController::Start() {
    audioSrc = GetComponent<engine::AudioSource>();
    if (engine::Object* j = engine::Object::Find("MainJoystick"))
        joystick = j->GetComponent<engine::OnScreenJoystick>();
}

void EnemyController::shockFlash(engine::Object& fish) {
    engine::Transform* bone = fish.transform().find("fish_bone");
    auto* sprite = bone ? bone->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    if (sprite) {
        // On real time: the shock shows even while a stare has slowed the game.
        engine::Handle<engine::SpriteRenderer> h(sprite);
        // Two flashes ending at alpha 0: four fades of 0.1 s and three holds of 0.2 s make 1.0 s,
        // as long as the rumble.
        engine::tween::sequence()
            .append(boneFade(h, 1))
            .appendInterval(kFlashHold)
            .append(boneFade(h, 0))
            .appendInterval(kFlashHold)
            .append(boneFade(h, 1))
            .appendInterval(kFlashHold)
            .append(boneFade(h, 0))
            .setUpdate(true)
            .setLink([h] { return static_cast<bool>(h); });
    }
    // Outside the sprite check, so a fish without a skeleton still shakes the camera.
    if (engine::Camera* cam = engine::Camera::main())
        if (auto* cc = cam->GetComponent<CameraController>()) cc->ShakeCamera();
}

void EnemyController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("SmallFish") || other.CompareTag("SmallFish_Level2Part1")) {
        auto* small = other.GetComponentInParent<SmallFishController>();
        if (!small) return;
        DestinationType s = small->destinationType;
        // A partner already dead, or in one of the two flower states, is left alone; touching the
        // trigger again does not kill it twice.
        if (s == dtPreFlower || s == dtFlower || s == dtDead) return;
        small->dead();
        shockFlash(small->gameObject());
        if (engine::AudioSource* a = audioSrc.get()) a->Play();
        Const::PadSetVibration(0, 125, 125);
        Invoke(
            "vibrationOff", [] { Const::PadSetVibration(0, 0, 0); }, 1);
        return;
    }
    if (!other.CompareTag("MainFish")) return;
    auto* fish = other.GetComponentInParent<FishController>();
    engine::OnScreenJoystick* j = joystick.get();
    // A disabled joystick protects the fish, while a scene without one does not. dtRecharge counts
    // as well as dtDead, so a reviving fish gets its recharge time free of shocks.
    if (!fish || (j && !j->enable) || fish->destinationType == dtDead || fish->destinationType == dtRecharge)
        return;
    fish->dead();
    shockFlash(fish->gameObject());
    if (engine::AudioSource* a = audioSrc.get()) a->Play();
    // Copied by value because the callback runs a second later and must not reach into the fish.
    const int32_t player = fish->playerId;
    Const::PadSetVibration(player, 255, 255);
    Invoke(
        "vibrationOff", [player] { Const::PadSetVibration(player, 0, 0); }, 1);
    // Raised before the trophy check, so a check that reads the count includes this shock.
    GameSaveData::current.attackedByShocked += 1;
    GameDataManager::checkTrophy(kShockTrophy);
    GameSaveData::current.level6NeverBeShocked = false;
}
