#pragma once
// The hint arrow ("guideArrow"): sits on its target when the target is on screen,
// otherwise just inside the screen edge where the line from the centre to the target leaves
// it, and points from the target towards the main fish.

#include "engine/core/Component.hpp"

namespace engine {
class Camera;
}

class GuideArrowController : public engine::Component {
public:
    /// The target; the level runner and the tutorial set it.
    engine::Handle<engine::Object> dest;

    // Viewport points (0..1) of the target and of the arrow.
    engine::Vec3 viewPos;
    engine::Vec3 intersectPoint;

    /// Places the arrow for the current target and camera.
    void updateGuidePos();

    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::Object> mainFish;
    engine::Handle<engine::Camera> camera;
};
