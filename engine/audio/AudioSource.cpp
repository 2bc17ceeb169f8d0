/*
 * Plays clips on the shared mixer, with one main voice and any number of one-shot voices per
 * source. Starting a sound works out its left and right gains from volume, mute, group level, pan
 * and distance to the current listener. Enabled sources sit in a static list that syncAll walks,
 * recomputing those gains so that moving objects and changed fields are heard on voices already
 * playing. Disabling or destroying a source stops its voices and takes it off the list.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {

// How far a fully positional sound swings towards the side it is on, at maxDistance.
constexpr float kSpatialPanWidth = 0.6f;

std::vector<AudioSource*>& activeSources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

}  // namespace

namespace audio {

// With a minimum of 1 and a maximum of 5, distance 2 gives (5 - 2) / 4 = 0.75. The two early
// returns also keep the divisor positive: the last line is reached only when the maximum exceeds
// the minimum.
float linearRolloff(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    return (maxDistance - distance) / (maxDistance - minDistance);
}

}  // namespace audio

AudioSource::~AudioSource() {
    // A source destroyed with its scene still holds voices on the shared mixer.
    stopAll();
    // syncAll follows raw pointers, so a destroyed source must not stay in the list.
    std::erase(activeSources(), this);
}

void AudioSource::OnEnable() {
    // The flag keeps a repeated OnEnable from listing the source twice.
    if (!registered_) {
        activeSources().push_back(this);
        registered_ = true;
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    stopAll();
    std::erase(activeSources(), this);
    registered_ = false;
}

void AudioSource::OnDestroy() { OnDisable(); }

namespace {

// music is the level heard now and musicTarget the one it is easing towards; effects has no target
// because it changes at once.
struct GroupVolumes {
    float music = 1.0f, musicTarget = 1.0f, effects = 1.0f;
};
GroupVolumes& groups() {
    static GroupVolumes g;
    return g;
}
// Music travels the whole range in this long, so a slider dragged across it swells rather than jumps.
constexpr float kMusicEaseSeconds = 0.6f;

}  // namespace

void AudioSource::setGroupVolumes(float music, float effects, bool immediate) {
    GroupVolumes& g = groups();
    g.musicTarget = std::clamp(music, 0.0f, 1.0f);
    g.effects = std::clamp(effects, 0.0f, 1.0f);
    if (immediate) g.music = g.musicTarget;
}
float AudioSource::musicVolume() { return groups().music; }
float AudioSource::effectsVolume() { return groups().effects; }
bool AudioSource::isMusic() const { return gameObject().name() == "BGM"; }

AudioSource::Gains AudioSource::gains(float scale) const {
    float level =
        audibleVolume() * std::clamp(scale, 0.0f, 1.0f) * (isMusic() ? groups().music : groups().effects);
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    float pan = std::clamp(panStereo, -1.0f, 1.0f);
    const AudioListener* listener = AudioListener::current();
    if (blend > 0.0f && maxDistance > 0.0f && listener) {
        // Measured in the screen plane: the camera sits off it by its z, and counting that
        // would make every positional sound quieter by the camera's depth.
        float dx = transform().position().x - listener->transform().position().x;
        // At dx 250 with maxDistance 500 the pan is 0.5 × 0.6 = 0.3 to the right; a blend of 0.5
        // over a centred panStereo halves that to 0.15.
        float spatialPan = std::clamp(dx / maxDistance, -1.0f, 1.0f) * kSpatialPanWidth;
        pan = math::lerp(pan, spatialPan, blend);
    }
    // Panning only lowers the far side. At level 0.5 and pan 0.6, left is 0.5 × 0.4 = 0.2 and
    // right stays 0.5; a centred sound plays at full level on both.
    return {level * std::min(1.0f, 1.0f - pan), level * std::min(1.0f, 1.0f + pan)};
}

float AudioSource::audibleVolume() const {
    if (mute) return 0.0f;
    float level = std::clamp(volume, 0.0f, 1.0f);
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const AudioListener* listener = AudioListener::current();
    // With nobody listening (a scene without a camera) there is nothing to roll off from.
    if (blend > 0.0f && listener) {
        Vec3 from = listener->transform().position();
        Vec3 at = transform().position();
        float distance = std::hypot(at.x - from.x, at.y - from.y);
        // The blend sets how much the roll-off counts: a roll-off of 0.2 at blend 0.5 scales the
        // level by 0.6.
        level *= math::lerp(1.0f, audio::linearRolloff(distance, minDistance, maxDistance), blend);
    }
    return level;
}

void AudioSource::Play() {
    audio::Mixer& m = audio::mixer();
    // Stopping the old voice first means a source never has two main voices. Without a clip the
    // source simply ends up silent.
    m.stop(voice_);
    voice_ = {};
    if (!clip) return;
    Gains g = gains(1.0f);
    audio::PlayParams params;
    params.loop = loop;
    params.left = g.left;
    params.right = g.right;
    params.pitch = pitch;
    params.offset = pendingTime_;
    // The start time is used once, so the next Play begins at the start of the clip again.
    pendingTime_ = 0.0f;
    voice_ = m.play(clip, params);
}

void AudioSource::Stop() {
    stopAll();
    // Stop also forgets a time set in advance; OnDisable calls stopAll alone and so keeps it.
    pendingTime_ = 0.0f;
}

void AudioSource::stopAll() {
    audio::Mixer& m = audio::mixer();
    m.stop(voice_);
    voice_ = {};
    for (auto& [id, scale] : oneShots_) m.stop(id);
    oneShots_.clear();
}

void AudioSource::Pause() {
    audio::mixer().setPaused(voice_, true);
    for (auto& [id, scale] : oneShots_) audio::mixer().setPaused(id, true);
}

void AudioSource::UnPause() {
    audio::mixer().setPaused(voice_, false);
    for (auto& [id, scale] : oneShots_) audio::mixer().setPaused(id, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    // Finished one-shots are dropped here, which keeps the list from growing with each sound
    // played.
    std::erase_if(oneShots_, [](const auto& v) { return !audio::mixer().isActive(v.first); });
    Gains g = gains(volumeScale);
    audio::PlayParams params;
    params.left = g.left;
    params.right = g.right;
    params.pitch = pitch;
    // The scale is stored beside the voice because sync needs it to work out the gain again. A
    // voice the mixer did not start is not recorded.
    if (auto id = audio::mixer().play(std::move(oneShot), params)) oneShots_.emplace_back(id, volumeScale);
}

bool AudioSource::isPlaying() const {
    const audio::Mixer& m = audio::mixer();
    return m.isActive(voice_) && !m.isPaused(voice_);
}

float AudioSource::time() const {
    if (!audio::mixer().isActive(voice_)) return pendingTime_;
    return static_cast<float>(audio::mixer().position(voice_));
}

void AudioSource::setTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    audio::Mixer& m = audio::mixer();
    if (!m.isActive(voice_)) {
        pendingTime_ = seconds;
        return;
    }
    // The devices cannot seek a playing voice; it restarts at the new time, keeping its pause.
    bool paused = m.isPaused(voice_);
    // Play takes its offset from pendingTime_, so it must be set first, and the pause state has to
    // be read before Play replaces the voice.
    pendingTime_ = seconds;
    Play();
    if (paused) m.setPaused(voice_, true);
}

void AudioSource::sync() {
    audio::Mixer& m = audio::mixer();
    if (m.isActive(voice_)) {
        Gains g = gains(1.0f);
        m.setGain(voice_, g.left, g.right);
        m.setPitch(voice_, pitch);
    }
    for (auto& [id, scale] : oneShots_) {
        if (!m.isActive(id)) continue;
        // One-shots follow volume and position while they sound, but keep the pitch they started
        // with.
        Gains g = gains(scale);
        m.setGain(id, g.left, g.right);
    }
}

void AudioSource::syncAll() {
    GroupVolumes& g = groups();
    // Unscaled time keeps the fade independent of the game's time scale. A frame of 0.06 s moves
    // the level by 0.1, and the min and max below stop it exactly at the target.
    float step = std::max(0.0f, Time::unscaledDeltaTime) / kMusicEaseSeconds;
    g.music = g.music < g.musicTarget ? std::min(g.musicTarget, g.music + step)
                                      : std::max(g.musicTarget, g.music - step);
    // The sources come after the easing step so that their gains use this frame's music level.
    for (AudioSource* s : activeSources()) s->sync();
}

}  // namespace engine
