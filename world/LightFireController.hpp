#pragma once
// Fires that flare and die down on timers, like the powered obstacles, each with
// a looping positional crackle on the fire itself: silent while the fire is out,
// from the start again each time it flares.

#include <memory>
#include <vector>

#include "world/SwitchController.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class LightFireController : public SwitchController {
public:
    std::vector<engine::Handle<engine::Object>> lightFires;
    std::shared_ptr<engine::AudioClip> lightfireSound;

    void Start() override;

private:
    std::vector<engine::Handle<engine::AudioSource>> ausArray;
};
