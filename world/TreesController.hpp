#pragma once
// A background layer of trees that drifts against the camera at a fifth of its
// speed, so the river seems to lie deep below the canopy.

#include "engine/core/Component.hpp"

class TreesController : public engine::Component {
public:
    void Update() override;
};
