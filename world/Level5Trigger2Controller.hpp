#pragma once
// Level 5: switches the "2DLight" child of black fish on and off when the main
// fish enters, then removes itself; any other body just removes it.

#include <vector>

#include "engine/core/Component.hpp"

class Level5Trigger2Controller : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> blackfishes2Open;
    std::vector<engine::Handle<engine::Object>> blackfishes2Close;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
