#pragma once
// A texture drawn over the rect: a camera's render target, the video
// surface, any picture made by code. Without a texture it draws its colour.

#include <memory>

#include "engine/ui/Graphic.hpp"

namespace engine {
class Texture;
}

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    /// The part of the texture shown, 0..1 with (0, 0) at the bottom-left.
    Rect uvRect{0, 0, 1, 1};

    void draw(DrawContext& ctx) override;
};

}  // namespace engine::ui
