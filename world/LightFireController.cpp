/*
 * Start gives each fire that exists its own looping source, then hands the same list to the
 * inherited startBlinking.
 */
#include "world/LightFireController.hpp"

#include "engine/audio/AudioSource.hpp"

namespace {

constexpr float kCrackleReach = 15;  // world units

}  // namespace

void LightFireController::Start() {
    for (const auto& f : lightFires) {
        engine::Object* fire = f.get();
        if (!fire) continue;
        auto& aus = fire->AddComponent<engine::AudioSource>();
        aus.playOnAwake = true;
        aus.clip = lightfireSound;
        aus.loop = true;
        aus.spatialBlend = 1;
        aus.maxDistance = kCrackleReach;
        aus.Play();
        ausArray.emplace_back(&aus);
    }
    // Comes last, so the fires already carry their sound when the blinking starts.
    startBlinking(lightFires, stopDurtaion, playDuration);
}
