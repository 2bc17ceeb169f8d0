#pragma once
// On every bean: plays one of its sounds when the bean appears. Needs an AudioSource.

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class BeanController : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> beanSound;

    void Awake() override;

private:
    engine::Handle<engine::AudioSource> audio;
};
