#pragma once
// Keeps a lightning overlay in the colour of the scene's thunder sprite. With a
// "Thunder" in the scene the main camera only draws the "UI" and "hole" layers:
// the overlay's own camera carries the rest.

#include "engine/core/Object.hpp"

namespace engine {
class SpriteRenderer;
namespace ui {
class Image;
}
}  // namespace engine

class UpdateMask : public engine::Component {
public:
    engine::Handle<engine::Object> mainCamera;
    engine::Handle<engine::SpriteRenderer> thunderSprite;
    engine::Handle<engine::ui::Image> lighteningImage;

    void Start() override;
    void Update() override;
};
