#pragma once
// Brings a second player's fish into the level while two players are supported
// (never in this game: Const::supportTwoPlayer is false). otherFishes[0] holds
// "#fish_fuyu" and its glow "FishWhiteLight" with the call light "hujiao".

#include <array>
#include <vector>

#include "engine/core/Component.hpp"

class FishOthersController : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> otherFishes;

    engine::Handle<engine::Object> mainFish;
    const std::array<engine::Vec3, 8> fuyuForwards{
        engine::Vec3{1, 0, 0}, engine::Vec3{-1, 0, 0},  engine::Vec3{0, 1, 0},  engine::Vec3{0, -1, 0},
        engine::Vec3{1, 1, 0}, engine::Vec3{-1, -1, 0}, engine::Vec3{1, -1, 0}, engine::Vec3{-1, 1, 0}};

    void Start() override;
    void FixedUpdate() override;
};
