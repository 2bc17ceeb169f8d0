#pragma once
// The scene's current strength: when it wakes it multiplies the force of every
// area effector (the water currents) of the scene by `amplifier`, once.

#include "engine/core/Component.hpp"

class WaterPushAreaInit : public engine::Component {
public:
    float amplifier = 2;

    void Awake() override;
};
