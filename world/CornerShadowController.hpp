#pragma once
// Darkens the screen corners while a flower blossoms. Lives on the object the
// main camera's CameraController names as `cornerShadow`.

#include "engine/core/Component.hpp"

namespace engine::ui {
class Image;
}

class CornerShadowController : public engine::Component {
public:
    engine::Handle<engine::ui::Image> shadow1;
    engine::Handle<engine::ui::Image> shadow2;

    void Awake() override;

    /// Fades the corners in (0.5 and 1 opacity) or out over 0.3 s of game time.
    void showCornerShadow(bool enabled);
    bool shown() const { return isCornerShadow; }

    /// The corner shadow of the main camera's controller, or null.
    static CornerShadowController* ofMainCamera();

private:
    bool isCornerShadow = false;
};
