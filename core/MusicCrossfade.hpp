#pragma once
// Music across a scene change: the leaving scene's "BGM" is carried over into a
// holder that outlives the scene and fades out slowly, while the next scene's "BGM"
// fades in under it, so the change never falls into silence.

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class AudioSource;
}

class MusicCrossfade : public engine::Component {
public:
    /// Seconds (real time) the leaving music takes to fade out and the next to fade in.
    static constexpr float kFadeOut = 3.0f;
    static constexpr float kFadeIn = 2.0f;
    /// The name the carried music goes by, so the next scene's "BGM" is found, not it.
    static constexpr const char* kCarriedName = "BGM (leaving)";

    /// Carries the playing "BGM" of the scene being left over the change; nothing when no music
    /// plays. Returns the holder, or null.
    static MusicCrossfade* carry();

    void Update() override;

private:
    float startVolume_ = 0;
    float elapsed_ = 0;
    engine::Handle<engine::AudioSource> incoming_;
    float incomingTarget_ = 0;
    float incomingElapsed_ = 0;
    bool incomingDone_ = false;
    float incomingSet_ = -1;  ///< the volume we gave the incoming music last frame
};
