#include "core/MusicCrossfade.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"

namespace {
// Long enough for the fade to white and the load: after this the holder goes whatever happened.
constexpr float kGiveUp = 8.0f;
}  // namespace

MusicCrossfade* MusicCrossfade::carry() {
    engine::Object* bgm = engine::Object::Find("BGM");
    auto* music = bgm ? bgm->GetComponent<engine::AudioSource>() : nullptr;
    if (!music || !music->clip || !music->isPlaying() || music->volume <= 0.001f) return nullptr;

    engine::Object* holder = engine::Object::create(kCarriedName);
    engine::Object::DontDestroyOnLoad(holder);
    auto& carried = holder->AddComponent<engine::AudioSource>();
    carried.clip = music->clip;
    carried.loop = music->loop;
    carried.volume = music->volume;
    carried.setTime(music->time());
    carried.Play();
    // The scene's own source stops here; its fades and clean-up may still run on it.
    music->Stop();
    auto& fade = holder->AddComponent<MusicCrossfade>();
    fade.startVolume_ = carried.volume;
    return &fade;
}

void MusicCrossfade::Update() {
    const float dt = engine::Time::unscaledDeltaTime;
    elapsed_ += dt;
    if (auto* own = GetComponent<engine::AudioSource>())
        own->volume = startVolume_ * std::max(0.0f, 1.0f - elapsed_ / kFadeOut);

    if (!incomingDone_) {
        if (!incoming_) {
            engine::Object* next = engine::Object::Find("BGM");
            if (auto* source = next ? next->GetComponent<engine::AudioSource>() : nullptr) {
                incoming_ = source;
                incomingTarget_ = source->volume;
                source->volume = 0;
                incomingSet_ = 0;
            }
        } else if (engine::AudioSource* in = incoming_.get()) {
            // Someone else took the volume over (a fade of its own): leave it to them.
            if (in->volume != incomingSet_) {
                incomingDone_ = true;
            } else {
                incomingElapsed_ += dt;
                in->volume = incomingTarget_ * std::min(1.0f, incomingElapsed_ / kFadeIn);
                incomingSet_ = in->volume;
                if (incomingElapsed_ >= kFadeIn) incomingDone_ = true;
            }
        } else {
            incomingDone_ = true;
        }
    }
    const bool outDone = elapsed_ >= kFadeOut;
    if ((outDone && incomingDone_) || elapsed_ > kGiveUp) engine::Object::Destroy(&gameObject());
}
