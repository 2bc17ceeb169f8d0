#pragma once
// Lays the canvas out before any menu starts: the menu pieces take the resting
// places of their items when they start, and a rect only reaches its world
// position at the first layout pass, which otherwise comes with the first draw.

#include "engine/core/Object.hpp"

class MenuCanvasLayout : public engine::Component {
public:
    void Awake() override;
};
