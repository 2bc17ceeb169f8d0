#pragma once
// The base of everything a canvas draws (images, raw images, texts): a colour,
// whether the pointer can hit it, and its drawing into frame pixels.

#include <array>

#include "engine/core/Component.hpp"

namespace engine {
class Renderer;
}

namespace engine::ui {

class RectTransform;

/// Where a graphic draws: the renderer's current target and its height, to
/// turn UI world space (y up) into draw space (y down).
struct DrawContext {
    Renderer& renderer;
    float targetHeight = 0;
    float alpha = 1;  ///< product of the canvas groups above the graphic

    /// A UI world point (screen pixels, y up) in draw space.
    Vec2 toDraw(Vec2 world) const { return {world.x, targetHeight - world.y}; }
    /// Corners of a local rect in draw space, in drawQuad order (top-left, top-right, bottom-right,
    /// bottom-left).
    std::array<Vec2, 4> quad(const Affine2D& localToWorld, Rect local) const;
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    /// Multiplies the colour while drawing; buttons set it for their state tint.
    Color stateTint = Color::white();

    RectTransform* rectTransform() const;
    /// The rect in local space (canvas units, y up); empty without a RectTransform.
    Rect localRect() const;
    /// colour × state tint, with the canvas-group alpha folded in.
    Color drawColor(const DrawContext& ctx) const;

    /// Draws into the context's target.
    virtual void draw(DrawContext& ctx) = 0;
    /// Whether a UI world point hits it; the rect by default.
    virtual bool raycast(Vec2 world) const;
};

}  // namespace engine::ui
