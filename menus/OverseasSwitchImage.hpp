#pragma once
// Shows another picture on its sprite renderer in the overseas build (logos and
// signs that carry Chinese lettering).

#include <memory>

#include "engine/core/Object.hpp"

namespace engine {
class Sprite;
}

class OverseasSwitchImage : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> OverseasSprite;

    void Start() override;
};
