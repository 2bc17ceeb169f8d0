#pragma once
// Random ripples on the visible water, with a splash sound; none inside the box of
// the optional object "NoRipple". Ripples take the level's shadow colour on the
// children named in shadowName. Needs a main camera and an AudioSource on its object.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class BoxCollider2D;
struct Prefab;
}  // namespace engine

class RippleController : public engine::Component {
public:
    std::shared_ptr<engine::Prefab> ripplePrefab;
    engine::Color shadowColor = engine::Color::white();
    std::vector<std::shared_ptr<engine::AudioClip>> rippleSound;

    float rippleDelay = 0;  ///< seconds to the next ripple
    const std::array<std::string, 4> shadowName{"wave_shadow/wave_hd-hd", "wave_shadow/wave_hd-hd 1",
                                                "wave_shadow/wave_hd-hd 2", "wave_shadow/wavepiont_hd"};

    void Start() override;
    void Update() override;

private:
    void spawn();

    engine::Handle<engine::AudioSource> audio;
    engine::Handle<engine::BoxCollider2D> NoRippleArea;
};
