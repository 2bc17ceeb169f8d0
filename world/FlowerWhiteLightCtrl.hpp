#pragma once
// The flower's white light: its animation calls playSound. Needs an AudioSource.

#include "engine/core/Component.hpp"

namespace engine {
class AudioSource;
}

class FlowerWhiteLightCtrl : public engine::Component {
public:
    void Awake() override;
    void playSound();

private:
    engine::Handle<engine::AudioSource> aus;
};
