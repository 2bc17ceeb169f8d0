#pragma once
// The mixer: a fixed set of voices the audio sources play their clips on. The mixer keeps each
// voice's clock itself (advanced once per frame by real time), so a headless run with the null
// backend reports the same playing/stopped states and clip times as a run with sound.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine::audio {

inline constexpr int kVoiceCount = 32;

/// A playing clip; stale once it ends (slot + generation, like object handles).
struct VoiceId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct PlayParams {
    bool loop = false;
    float left = 1.0f;  ///< channel gains 0..1, before the master volume
    float right = 1.0f;
    float pitch = 1.0f;   ///< playback rate; 1 = as recorded
    double offset = 0.0;  ///< seconds into the clip to start from
};

/// Where the voices are heard. The mixer owns the clock; a backend only makes sound.
class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    virtual const char* name() const = 0;
    /// Starts `clip` on voice slot `slot`; false when the device refused it.
    virtual bool start(int slot, const std::shared_ptr<const AudioClip>& clip, const PlayParams& params) = 0;
    virtual void halt(int slot) = 0;
    virtual void setPaused(int slot, bool paused) = 0;
    /// Final channel gains 0..1 (master volume included).
    virtual void setGain(int slot, float left, float right) = 0;
    /// Called once per frame after the clocks move on.
    virtual void update() {}
};

/// Makes no sound; every voice is timed by the mixer's clock alone.
class NullMixerBackend final : public MixerBackend {
public:
    const char* name() const override { return "null"; }
    bool start(int, const std::shared_ptr<const AudioClip>&, const PlayParams&) override { return true; }
    void halt(int) override {}
    void setPaused(int, bool) override {}
    void setGain(int, float, float) override {}
};

class Mixer {
public:
    Mixer();
    ~Mixer();

    /// Replaces the backend; voices playing on the old one stop.
    void setBackend(std::unique_ptr<MixerBackend> backend);
    MixerBackend& backend() { return *backend_; }
    bool isNull() const;

    /// Starts a clip; an empty id when the clip is null or every voice is busy with a loop.
    VoiceId play(std::shared_ptr<const AudioClip> clip, const PlayParams& params);
    void stop(VoiceId id);
    void setPaused(VoiceId id, bool paused);
    /// Channel gains 0..1, before the master volume.
    void setGain(VoiceId id, float left, float right);
    /// Playback rate of a playing voice (the clock follows at once; the SDL device on the next play).
    void setPitch(VoiceId id, float pitch);

    /// True while the voice exists: started, not stopped, not run past its end (paused counts).
    bool isActive(VoiceId id) const;
    bool isPaused(VoiceId id) const;
    /// Seconds into the clip (wraps for loops); 0 for a stale id.
    double position(VoiceId id) const;
    int activeVoices() const;

    /// Moves every unpaused voice's clock on by `seconds` of real time and ends finished ones.
    void advance(double seconds);

    /// Multiplies every voice, 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    /// Holds every voice (the application lost focus), or lets them go on.
    void setAllPaused(bool paused);
    bool allPaused() const { return allPaused_; }

    /// Stops every voice.
    void stopAll();

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        uint32_t generation = 1;
        bool active = false;
        bool paused = false;
        bool loop = false;
        float pitch = 1.0f;
        float left = 1.0f, right = 1.0f;
        double position = 0.0;
        uint64_t startedAt = 0;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void end(int slot);
    void pushGain(int slot);

    std::unique_ptr<MixerBackend> backend_;
    std::vector<Voice> voices_;
    float master_ = 1.0f;
    bool allPaused_ = false;
    uint64_t playCounter_ = 0;
};

/// The process-wide mixer (the null backend until startMixer picks one).
Mixer& mixer();

/// Picks the backend at start-up: headless → null; otherwise SDL_mixer, falling back to null
/// with a log line when the audio device cannot be opened.
void startMixer(bool headless);
/// Stops every voice and closes the audio device.
void shutdownMixer();

/// The SDL_mixer backend, or null when the device cannot be opened (`error` says why).
std::unique_ptr<MixerBackend> openSdlMixer(std::string& error);

}  // namespace engine::audio
