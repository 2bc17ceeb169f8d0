/*
 * Runs once a frame and leaves the image's sprite as it is while either handle is empty.
 */
#include "fish/FishSprite.hpp"

#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"

void FishSprite::Update() {
    engine::ui::Image* target = image.get();
    engine::SpriteRenderer* source = spriteRenderer.get();
    if (target && source) target->sprite = source->sprite;
}
