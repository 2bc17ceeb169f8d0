#pragma once
// Plays a clip from a scene object, as a flat (2D) sound or positioned in the world with a
// linear roll-off from the listener. Works the same whether it came from a scene or was
// added at run time; disabling it stops it, and enabling it plays again when playOnAwake.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  ///< 0..1; tweens fade it through a getter and setter
    bool loop = false;
    bool playOnAwake = true;     ///< play whenever the source becomes active and enabled
    float pitch = 1.0f;          ///< playback rate, 0.01..4
    float panStereo = 0.0f;      ///< -1 left .. 1 right, for the flat part of the sound
    float spatialBlend = 0.0f;   ///< 0 = flat (2D), 1 = fully positional (3D)
    float minDistance = 1.0f;    ///< world units from the listener heard at full volume
    float maxDistance = 500.0f;  ///< world units from the listener beyond which it is silent
    bool mute = false;

    ~AudioSource() override;

    /// Plays the clip from the start (or from the time set while stopped).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Plays another clip over this source's own, at volume × volumeScale; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    /// Playing and not paused.
    bool isPlaying() const;
    /// Seconds into the clip (real time, scaled by pitch).
    float time() const;
    void setTime(float seconds);

    /// The gain heard now, 0..1: volume, mute, master volume and roll-off from the listener.
    float audibleVolume() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Pushes every playing source's volume, pan and pitch to the mixer (once per frame).
    static void syncAll();

    /// The player's music and effects levels, 0..1. Music is the source on the object "BGM";
    /// it eases to a new level over a short moment instead of jumping, effects change at once.
    static void setGroupVolumes(float music, float effects, bool immediate = false);
    /// The music level heard now (while easing) and the effects level.
    static float musicVolume();
    static float effectsVolume();
    bool isMusic() const;

private:
    struct Gains {
        float left, right;
    };
    Gains gains(float scale) const;
    void stopAll();
    void sync();

    audio::VoiceId voice_;
    std::vector<std::pair<audio::VoiceId, float>> oneShots_;  // voice and its volume scale
    float pendingTime_ = 0.0f;
    bool registered_ = false;
};

namespace audio {

/// Linear roll-off: 1 up to minDistance, 0 from maxDistance on, straight in between.
float linearRolloff(float distance, float minDistance, float maxDistance);

}  // namespace audio
}  // namespace engine
