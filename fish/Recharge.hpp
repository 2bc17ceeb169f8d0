#pragma once
// Getting the colour back after a black fish's touch, shared by the main fish and the
// partner fish: the sprite eases back to the fish's birth colour while the delay runs.

#include "engine/core/Math.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace fish_recharge {

/// One frame of it; true once the delay has run out, when the sprite has its birth colour.
inline bool step(engine::SpriteRenderer* sprite, engine::Color birth, float& delay, float dt) {
    if (sprite) sprite->color = engine::Color::lerp(sprite->color, birth, dt);
    delay -= dt;
    if (delay >= 0) return false;
    if (sprite) sprite->color = birth;
    return true;
}

}  // namespace fish_recharge
