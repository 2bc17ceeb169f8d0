#pragma once
// The credits scene: the main camera drifts along the long about picture on
// game time, so holding the stick sideways (time scale up to 2) hurries it
// along; either button goes back to the title menu.

#include "engine/core/Object.hpp"
#include "engine/tween/Tween.hpp"

class AboutMenuController : public engine::Component {
public:
    /// The scene is being left; input is no longer read.
    bool isClose = false;
    /// The camera's target x (world units).
    float moveDistance = 82;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void leave();

    engine::Tween scroll_;
};
