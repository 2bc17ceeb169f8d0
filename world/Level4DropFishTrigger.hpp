#pragma once
// Level 4: the first time the main fish enters, the listed partner fish stop following.

#include <vector>

#include "engine/core/Component.hpp"

class SmallFishController;

class Level4DropFishTrigger : public engine::Component {
public:
    std::vector<engine::Handle<SmallFishController>> smallFishes;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool hasTriggered = false;
};
