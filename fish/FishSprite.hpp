#pragma once
// Mirrors the sprite an animated fish shows into a UI image (the fish pictures
// of the menus).

#include "engine/core/Component.hpp"

namespace engine {
class SpriteRenderer;
namespace ui {
class Image;
}
}  // namespace engine

class FishSprite : public engine::Component {
public:
    engine::Handle<engine::ui::Image> image;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;

    void Update() override;
};
