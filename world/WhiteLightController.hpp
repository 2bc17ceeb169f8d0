#pragma once
// A glow whose Animator takes an int "state"; animations and scripts set it by name.

#include "engine/core/Component.hpp"

namespace engine {
class Animator;
}

class WhiteLightController : public engine::Component {
public:
    void Awake() override;
    void setState(int32_t newState);

private:
    engine::Handle<engine::Animator> anim;
};
