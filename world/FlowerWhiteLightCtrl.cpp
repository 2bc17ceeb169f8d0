/*
 * Fetches the audio source on waking; without one, playSound does nothing.
 */
#include "world/FlowerWhiteLightCtrl.hpp"

#include "engine/audio/AudioSource.hpp"

void FlowerWhiteLightCtrl::Awake() { aus = GetComponent<engine::AudioSource>(); }

void FlowerWhiteLightCtrl::playSound() {
    if (engine::AudioSource* source = aus.get()) source->Play();
}
