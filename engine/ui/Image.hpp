#pragma once
// A sprite (or a flat colour without one) stretched over the rect, tinted by
// the colour; "filled" images show only part of it: a radial sweep for
// progress rings, or a bar cut from one side.

#include <memory>

#include "engine/ui/Graphic.hpp"

namespace engine {
class Sprite;
}

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Start of a radial sweep; the same numbers as fillOrigin.
enum class Origin360 { Bottom, Right, Top, Left };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    /// Shown instead of sprite while set.
    std::shared_ptr<Sprite> overrideSprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;  ///< 0..1 of the picture shown when filled
    /// Radial360: an Origin360 (default Top). Horizontal: 1 fills from the right, else from the left.
    /// Vertical: 1 fills from the top, else from the bottom.
    int fillOrigin = static_cast<int>(Origin360::Top);
    bool fillClockwise = true;
    /// Fits the sprite's aspect ratio inside the rect (about the pivot) instead of stretching it.
    bool preserveAspect = false;

    /// The sprite drawn: overrideSprite when set, else sprite.
    const Sprite* activeSprite() const;
    /// Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    void draw(DrawContext& ctx) override;

private:
    Rect drawRect() const;
};

}  // namespace engine::ui
