#pragma once
// Level 7, part 3: black fish chasers spawn around the main fish (3 s after the
// start, then every 5 s) and push straight at it; each catch counts, and once
// the catches pass `deadLimit` the level fades to "Level7_part4".
// Expects "#fish_zhuyu/#fish_zhuyu"; the object is named "BlackGenerator".

#include <cstdint>
#include <memory>

#include "engine/core/Component.hpp"

namespace engine {
struct Prefab;
}

class BlackGeneratorController : public engine::Component {
public:
    std::shared_ptr<engine::Prefab> blackFish;
    std::shared_ptr<engine::Prefab> blackFishShadow;
    int32_t deadCounter = 0;
    int32_t deadLimit = 4;

    /// Spawns one chaser (and, past the limit, starts the fade to the next scene).
    void createBlackFish();
    void Start() override;

private:
    engine::Handle<engine::Object> mainFish;
    float targetAngle = 0;
    float turnSpeed = 1;
    bool leaving_ = false;
};
