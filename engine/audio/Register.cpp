#include "engine/audio/Register.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/ScenePreparer.hpp"

namespace engine::audio {
namespace {

void reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("pitch", &AudioSource::pitch)
        .field("panStereo", &AudioSource::panStereo)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("mute", &AudioSource::mute);
    t.method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause);
}

void reflect(TypeBuilder<AudioListener>& t) { t.single(); }

}  // namespace

void registerAudioTypes() {
    TypeRegistry& r = types();
    r.add<AudioSource>("AudioSource", reflect);
    r.add<AudioListener>("AudioListener", reflect);

    // Patches render here, once per path (and once per build, with the disk cache on); a clip
    // no loaded scene plays any more leaves memory with the scene.
    assets().addLoader<AudioClip>(
        [](const std::string& path, std::string& error) -> std::shared_ptr<AudioClip> {
            return AudioClip::loadShared(assets().resolve(path), error, path);
        },
        {".json", ".wav", ".ogg"});
    assets().setReleasable(std::type_index(typeid(AudioClip)));
    // Music renders on a scene load's worker, into the clip the build then asks for.
    addAssetPreparer("patches", [](const std::string& path) -> std::shared_ptr<void> {
        if (!path.starts_with("audio/") || !path.ends_with(".json")) return nullptr;
        std::string error;
        return AudioClip::loadShared(assets().resolve(path), error, path);
    });

    // Real time, not scaled: a paused game (time scale 0) still hears its menu and music.
    Engine::addHook(FramePhase::BeginFrame, "audio.clock", [] { mixer().advance(Time::unscaledDeltaTime); });
    Engine::addHook(FramePhase::Render, "audio.mix", [] { AudioSource::syncAll(); });
    Engine::addHook(FramePhase::Reset, "audio.reset", [] { resetAudio(); });
}

void resetAudio() {
    Mixer& m = mixer();
    m.stopAll();
    m.setMasterVolume(1.0f);
    m.setAllPaused(false);
    AudioSource::setGroupVolumes(1.0f, 1.0f, true);
}

}  // namespace engine::audio
