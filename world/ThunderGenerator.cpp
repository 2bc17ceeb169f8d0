/*
 * Counts down to each thunder strike and copies the flash sprite's brightness into the camera's
 * exposure. The two halves of Update are independent: the strike only starts the animation and a
 * sound, while the exposure is written every frame.
 */
#include "world/ThunderGenerator.hpp"

#include "core/CameraLink.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace {

constexpr float kMinGap = 10;  // seconds of game time
constexpr float kMaxGap = 15;
constexpr float kFlashStops = 5;

}  // namespace

void ThunderGenerator::Awake() {
    audio = GetComponent<engine::AudioSource>();
    thunderSprite = GetComponent<engine::SpriteRenderer>();
    if (CameraLink* link = CameraLink::main()) volume = link->volumeComponent();
    if (engine::ColorAdjustments* c = colorAdjustments()) c->active = true;
}

engine::ColorAdjustments* ThunderGenerator::colorAdjustments() const {
    engine::PostProcessVolume* v = volume.get();
    return v ? &v->colorAdjustments : nullptr;
}

void ThunderGenerator::Update() {
    rippleDelay -= engine::Time::deltaTime;
    // The delay starts at 0, so the first frame with any elapsed time strikes.
    if (rippleDelay < 0) {
        if (auto* anim = GetComponent<engine::Animator>()) anim->SetTrigger("StartThunder");
        engine::AudioSource* a = audio.get();
        if (a && !rippleSound.empty()) {
            a->clip = rippleSound[size_t(engine::Random::range(0, int(rippleSound.size())))];
            a->Play();
        }
        rippleDelay = engine::Random::range(kMinGap, kMaxGap);
    }
    engine::SpriteRenderer* flash = thunderSprite.get();
    engine::ColorAdjustments* c = colorAdjustments();
    // Red 0.4 gives 2 stops, and red 0 brings the exposure back to 0.
    if (flash && c) c->postExposure = kFlashStops * flash->color.r;
}
