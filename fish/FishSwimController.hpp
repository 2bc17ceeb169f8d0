#pragma once
// The level-select backdrop: the main fish drifts by itself inside "Bounds" with its
// partner fish following, and the shadows and ripples take the colour of the level
// the player is looking at ("GameDataManager".levelNumber). Expects the main fish,
// "Bounds", "GameDataManager" and "Ripples" (a RippleController) in its scene.

#include <vector>

#include "engine/core/Component.hpp"

class FishSwimController : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> smallFishes;
    std::vector<engine::Handle<engine::Object>> smallFishShadows;

    engine::Handle<engine::Object> mainFish;
    /// The drift force on the main fish now.
    engine::Vec2 dragForce;
    engine::Rect bounds;
    /// The level the colours were last set for.
    int32_t oldIndex = 0;

    void Start() override;
    void Update() override;

private:
    void changeDrift();
};
