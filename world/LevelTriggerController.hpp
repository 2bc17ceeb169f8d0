#pragma once
// A plain area a level part waits for: set once the main fish has entered it.
// Needs a trigger collider.

#include "engine/core/Component.hpp"

class LevelTriggerController : public engine::Component {
public:
    bool hasTriggered = false;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
