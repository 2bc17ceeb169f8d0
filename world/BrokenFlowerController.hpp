#pragma once
// A flower in pieces: once its three fragments lie in their `slots`, the open
// prompt shows and mends it (`goodFlower` grows in). Needs an AudioSource.

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/SceneLoader.hpp"
#include "world/OpenTouchController.hpp"

namespace engine {
class Animator;
}

class BrokenFlowerController : public engine::Component, public OpenPuzzleTarget {
public:
    std::vector<engine::Handle<engine::Object>> slots;
    /// Entry k is the fragment that arrived k-th.
    std::vector<engine::Handle<engine::Object>> fragments;
    int32_t collectNumber = 0;
    engine::Handle<engine::Object> goodFlower;
    std::shared_ptr<engine::Prefab> openTouchButton;
    std::shared_ptr<engine::Prefab> particleCombine;

    void Awake() override;
    void Update() override;

    /// Mends the flower; always true.
    bool openPuzzle() override;
    void TestBrokenButton() { collectNumber = 3; }

    engine::Object* openButtonObject() const { return openButton.get(); }

private:
    engine::Handle<engine::Object> openButton;
    engine::Handle<engine::Animator> openTouchAnim;
    engine::Handle<engine::Object> mainFish;
};
