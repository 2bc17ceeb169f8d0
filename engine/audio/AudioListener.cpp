/*
 * Keeps the enabled listeners in order of enabling and treats the last as the one heard from.
 * Disabling or destroying it hands the role back to the one enabled before it. Volume and pause go
 * straight to the shared mixer.
 */
#include "engine/audio/AudioListener.hpp"

#include <algorithm>
#include <vector>

#include "engine/audio/Mixer.hpp"

namespace engine {

namespace {

std::vector<AudioListener*>& listeners() {
    static std::vector<AudioListener*> all;
    return all;
}

}  // namespace

AudioListener::~AudioListener() { std::erase(listeners(), this); }

void AudioListener::OnEnable() {
    // Removing first keeps a single entry per listener and moves a re-enabled one to the end.
    std::erase(listeners(), this);
    listeners().push_back(this);
}

void AudioListener::OnDisable() { std::erase(listeners(), this); }

AudioListener* AudioListener::current() { return listeners().empty() ? nullptr : listeners().back(); }

float AudioListener::volume() { return audio::mixer().masterVolume(); }
void AudioListener::setVolume(float volume) { audio::mixer().setMasterVolume(volume); }
bool AudioListener::pause() { return audio::mixer().allPaused(); }
void AudioListener::setPause(bool paused) { audio::mixer().setAllPaused(paused); }

}  // namespace engine
