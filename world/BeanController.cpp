/*
 * Binds the bean's audio source before looking at the sounds, so a bean with an empty list still
 * has its source bound but stays silent.
 */
#include "world/BeanController.hpp"

#include "core/Const.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"

void BeanController::Awake() {
    audio = GetComponent<engine::AudioSource>();
    engine::AudioSource* source = audio.get();
    if (!source) return;
    Const::bindAudioSource(source);
    if (beanSound.empty()) return;
    source->clip =
        beanSound[static_cast<size_t>(engine::Random::range(0, static_cast<int>(beanSound.size())))];
    source->Play();
}
