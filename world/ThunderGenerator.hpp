#pragma once
// Thunder over the river: every 10 to 15 s of game time (the first at once) it
// fires "StartThunder" on its Animator and plays one of its sounds; the flash
// sprite's red channel, animated by that clip, drives the post exposure of the
// main camera's volume (up to 5 stops), so the whole picture lights up.
// Needs on its object an AudioSource, a SpriteRenderer (the flash) and the Animator.

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class PostProcessVolume;
class SpriteRenderer;
struct ColorAdjustments;
}  // namespace engine

class ThunderGenerator : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> rippleSound;

    /// Seconds of game time until the next thunder.
    float delay() const { return rippleDelay; }

    void Awake() override;
    void Update() override;

private:
    engine::ColorAdjustments* colorAdjustments() const;

    float rippleDelay = 0;
    engine::Handle<engine::AudioSource> audio;
    engine::Handle<engine::SpriteRenderer> thunderSprite;
    engine::Handle<engine::PostProcessVolume> volume;
};
