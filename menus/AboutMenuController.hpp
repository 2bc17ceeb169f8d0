#pragma once
// The credits scene: the main camera drifts once along the long about picture on
// game time, so holding the stick sideways (time scale up to 2) hurries it
// along; it rests on the end card, then goes back to the title menu by itself.
// Either button goes back at once.

#include "engine/core/Object.hpp"
#include "engine/tween/Tween.hpp"

class AboutMenuController : public engine::Component {
public:
    /// The scene is being left; input is no longer read.
    bool isClose = false;
    /// The camera's target x (world units).
    float moveDistance = 82;
    /// Seconds (real time) the end card stays before the scene leaves by itself.
    float endCardSeconds = 5;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void leave();

    engine::Tween scroll_;
    bool rolled_ = false;
    float restSeconds_ = 0;
};
