/*
 * Keeps the state and clock of a fixed set of voices and passes sound commands on to a replaceable
 * backend. play() claims a slot and returns an id made of slot and generation; later calls go
 * through find(), which turns a stale id into a no-op or a default answer. Voices finish, get
 * stopped or lose their slot through end(), which makes old ids stale. advance() has to be called
 * regularly, since it is what ends finished clips and gives the backend its update.
 */
#include "engine/audio/Mixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace engine::audio {

namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 4.0f;

// The low 8 bits hold the slot and the upper 24 the generation: slot 3 in generation 2 is 0x203.
// Generations start at 1, so even slot 0 gives a nonzero id.
VoiceId makeId(int slot, uint32_t generation) {
    return VoiceId{(generation << 8) | static_cast<uint32_t>(slot)};
}
int slotOf(VoiceId id) { return static_cast<int>(id.value & 0xff); }
uint32_t generationOf(VoiceId id) { return id.value >> 8; }

}  // namespace

Mixer::Mixer() : backend_(std::make_unique<NullMixerBackend>()), voices_(kVoiceCount) {}

Mixer::~Mixer() = default;

void Mixer::setBackend(std::unique_ptr<MixerBackend> backend) {
    // Voices must be halted on the old backend while it still exists.
    stopAll();
    backend_ = backend ? std::move(backend) : std::make_unique<NullMixerBackend>();
}

bool Mixer::isNull() const { return dynamic_cast<const NullMixerBackend*>(backend_.get()) != nullptr; }

// A slot reused since the id was issued has a newer generation, so the old id finds nothing.
Mixer::Voice* Mixer::find(VoiceId id) {
    int slot = slotOf(id);
    if (!id || slot >= kVoiceCount) return nullptr;
    Voice& v = voices_[slot];
    return v.active && v.generation == generationOf(id) ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

// Takes the lowest free slot, or else the one whose one-shot started first. Gains are stored
// without the master volume, and the backend gets them multiplied.
VoiceId Mixer::play(std::shared_ptr<const AudioClip> clip, const PlayParams& params) {
    if (!clip) return {};
    int slot = -1;
    for (int i = 0; i < kVoiceCount && slot < 0; ++i)
        if (!voices_[i].active) slot = i;
    if (slot < 0) {
        // Every voice busy: the oldest one-shot gives way; loops (music, ambience) never do.
        uint64_t oldest = UINT64_MAX;
        for (int i = 0; i < kVoiceCount; ++i) {
            if (!voices_[i].loop && voices_[i].startedAt < oldest) {
                oldest = voices_[i].startedAt;
                slot = i;
            }
        }
        if (slot < 0) {
            log::warning("audio: every voice is playing a loop; \"" + clip->name() + "\" is not played");
            return {};
        }
        // Ending the old voice bumps the generation, so its owner's id cannot control the new
        // clip.
        end(slot);
    }
    Voice& v = voices_[slot];
    v.clip = std::move(clip);
    v.active = true;
    v.paused = false;
    v.loop = params.loop;
    v.pitch = std::clamp(params.pitch, kMinPitch, kMaxPitch);
    v.left = std::clamp(params.left, 0.0f, 1.0f);
    v.right = std::clamp(params.right, 0.0f, 1.0f);
    double length = v.clip->length();
    v.position = std::clamp(params.offset, 0.0, length);
    // A loop started at its very end begins again at 0; a one-shot there ends on the next advance.
    if (v.loop && length > 0.0 && v.position >= length) v.position = 0.0;
    v.startedAt = ++playCounter_;

    PlayParams actual = params;
    actual.pitch = v.pitch;
    actual.offset = v.position;
    actual.left = v.left * master_;
    actual.right = v.right * master_;
    if (!backend_->start(slot, v.clip, actual)) {
        log::warning("audio: the device refused \"" + v.clip->name() + "\"");
        // The clock still runs, so the game sees the clip play for its length as it would headless.
    }
    // A clip started while everything is held must stay silent until setAllPaused(false).
    if (allPaused_) backend_->setPaused(slot, true);
    return makeId(slot, v.generation);
}

void Mixer::end(int slot) {
    Voice& v = voices_[slot];
    if (!v.active) return;
    backend_->halt(slot);
    v.active = false;
    v.clip.reset();
    ++v.generation;
    // The id has room for 24 bits of generation, so the count goes back to 1 and skips 0, which
    // would make slot 0's id look empty.
    if ((v.generation & 0xffffff) == 0) v.generation = 1;
}

void Mixer::stop(VoiceId id) {
    if (find(id)) end(slotOf(id));
}

void Mixer::setPaused(VoiceId id, bool paused) {
    Voice* v = find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    // Resuming a voice during a global pause changes its own flag but leaves the device paused.
    backend_->setPaused(slotOf(id), paused || allPaused_);
}

void Mixer::pushGain(int slot) {
    const Voice& v = voices_[slot];
    backend_->setGain(slot, v.left * master_, v.right * master_);
}

void Mixer::setGain(VoiceId id, float left, float right) {
    Voice* v = find(id);
    if (!v) return;
    left = std::clamp(left, 0.0f, 1.0f);
    right = std::clamp(right, 0.0f, 1.0f);
    if (v->left == left && v->right == right) return;
    v->left = left;
    v->right = right;
    pushGain(slotOf(id));
}

void Mixer::setPitch(VoiceId id, float pitch) {
    // The backend is not told; the new rate acts on the clock alone.
    if (Voice* v = find(id)) v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

bool Mixer::isActive(VoiceId id) const { return find(id) != nullptr; }

bool Mixer::isPaused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->paused;
}

double Mixer::position(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->position : 0.0;
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::advance(double seconds) {
    if (!allPaused_ && seconds > 0.0) {
        for (int slot = 0; slot < kVoiceCount; ++slot) {
            Voice& v = voices_[slot];
            if (!v.active || v.paused) continue;
            const double length = v.clip->length();
            // The clock runs in clip time: 0.5 s at pitch 2 moves it on by 1 s.
            v.position += seconds * v.pitch;
            if (v.position < length) continue;
            if (v.loop && length > 0.0) {
                // The remainder keeps the overshoot: position 2.2 in a 2 s loop becomes 0.2,
                // however many rounds were passed.
                v.position = std::fmod(v.position, length);
            } else {
                end(slot);
            }
        }
    }
    // Runs even while everything is paused or no time has passed.
    backend_->update();
}

void Mixer::setMasterVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == master_) return;
    master_ = volume;
    for (int slot = 0; slot < kVoiceCount; ++slot)
        if (voices_[slot].active) pushGain(slot);
}

void Mixer::setAllPaused(bool paused) {
    if (paused == allPaused_) return;
    allPaused_ = paused;
    // Letting go restores the individual pauses, so a voice paused by its owner stays paused.
    for (int slot = 0; slot < kVoiceCount; ++slot)
        if (voices_[slot].active) backend_->setPaused(slot, paused || voices_[slot].paused);
}

void Mixer::stopAll() {
    for (int slot = 0; slot < kVoiceCount; ++slot) end(slot);
}

Mixer& mixer() {
    static Mixer instance;
    return instance;
}

void startMixer(bool headless) {
    if (headless) {
        mixer().setBackend(std::make_unique<NullMixerBackend>());
        return;
    }
    std::string error;
    auto backend = openSdlMixer(error);
    if (!backend) {
        log::info("audio: no sound device (" + error + "); playing silently");
        mixer().setBackend(std::make_unique<NullMixerBackend>());
        return;
    }
    mixer().setBackend(std::move(backend));
}

// Swapping in the null backend destroys the old one now, not during static destruction at exit.
void shutdownMixer() { mixer().setBackend(std::make_unique<NullMixerBackend>()); }

}  // namespace engine::audio
