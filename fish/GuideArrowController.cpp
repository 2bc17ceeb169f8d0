#include "fish/GuideArrowController.hpp"

#include <algorithm>
#include <cmath>

#include "core/GeometryExtensions.hpp"
#include "engine/render/Camera.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kArrowDepth = 6;  // world units in front of the camera
// The arrow keeps this far (viewport) inside the screen's edge, or half of it is cut off.
constexpr float kEdgeInset = 0.06f;
}  // namespace

void GuideArrowController::Start() {
    mainFish = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");
    camera = engine::Camera::main();
}

void GuideArrowController::Update() {
    if (dest) updateGuidePos();
}

void GuideArrowController::updateGuidePos() {
    engine::Object* target = dest.get();
    if (!camera) camera = engine::Camera::main();
    engine::Camera* cam = camera.get();
    if (!target || !cam) return;
    Vec3 targetPos = target->transform().position();
    viewPos = cam->WorldToViewportPoint(targetPos);
    const engine::Rect screen{0, 0, 1, 1};
    if (screen.contains(viewPos.xy())) {
        // A target right at the edge is on screen, but the arrow on it would be cut off too.
        intersectPoint = Vec3{std::clamp(viewPos.x, kEdgeInset, 1 - kEdgeInset),
                              std::clamp(viewPos.y, kEdgeInset, 1 - kEdgeInset), 0};
    } else {
        const engine::Rect inside{kEdgeInset, kEdgeInset, 1 - 2 * kEdgeInset, 1 - 2 * kEdgeInset};
        Vec2 edge = GeometryExtensions::IntersectionWithRayFromOrigin(inside, viewPos.xy(), {0.5f, 0.5f});
        intersectPoint = Vec3{edge, 0};
    }
    transform().setPosition(cam->ViewportToWorldPoint(Vec3{intersectPoint.x, intersectPoint.y, kArrowDepth}));
    if (engine::Object* fish = mainFish.get()) {
        Vec2 d = fish->transform().position().xy() - targetPos.xy();
        transform().setRotation(std::atan2(d.y, d.x) * engine::kRad2Deg + 90);
    }
}
