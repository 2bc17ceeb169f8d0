#pragma once
// A full-screen white image over a scene: it hides the scene's first frames and
// clears on real time, so it also clears in a scene that starts paused.

#include "engine/core/Object.hpp"

namespace engine::ui {
class Image;
}

class FadeMask : public engine::Component {
public:
    /// Its own image, taken when created.
    engine::Handle<engine::ui::Image> image;

    /// Covers the screen again (opaque over 0.5 s of real time).
    void Fade();

    void Awake() override;
    void Start() override;
};
