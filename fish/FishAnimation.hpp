#pragma once
// Flip-book animation for a fish sprite: shows one of `sprites` (sorted by name)
// picked from the time since the level loaded. Needs a SpriteRenderer on its object.

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class FishAnimation : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    float framesPerSecond = 12;

    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
};
