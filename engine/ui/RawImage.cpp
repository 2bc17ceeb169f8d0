/*
 * Draws one tinted quad unless it would be empty or invisible.
 */
#include "engine/ui/RawImage.hpp"

#include "engine/render/Renderer.hpp"

namespace engine::ui {

void RawImage::draw(DrawContext& ctx) {
    Rect r = localRect();
    Color tint = drawColor(ctx);
    if (r.width <= 0 || r.height <= 0 || tint.a <= 0) return;
    // Flips to a top origin: the bottom quarter (y 0, height 0.25) starts at 0.75.
    Rect uv{uvRect.x, 1 - uvRect.y - uvRect.height, uvRect.width, uvRect.height};
    ctx.renderer.drawQuad(texture.get(), ctx.quad(transform().localToWorld(), r), uv, tint);
}

}  // namespace engine::ui
