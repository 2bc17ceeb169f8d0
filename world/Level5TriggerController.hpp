#pragma once
// Level 5: every entry of the main fish wakes the listed black fish 4 s later.

#include <vector>

#include "engine/core/Component.hpp"

class Level5TriggerController : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> blackfishes;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
