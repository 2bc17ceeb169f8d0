#pragma once
// A piece of a broken flower: flies to its flower's next free slot when the
// main fish swims close. Needs an Animator (trigger "rotate") and an AudioSource.

#include "engine/core/Component.hpp"

class FlowerFragmentController : public engine::Component {
public:
    /// The object carrying the BrokenFlowerController.
    engine::Handle<engine::Object> brokenFlower;

    void Awake() override;
    void Update() override;

    bool collected() const { return isCollected; }

private:
    engine::Handle<engine::Object> mainFish;
    bool isCollected = false;
};
