/*
 * Places the layer each frame from the main camera's position, so a camera at (10, 5) puts it at
 * (-2, -1), depth -2.
 */
#include "world/TreesController.hpp"

#include "engine/render/Camera.hpp"

namespace {

constexpr float kParallax = -0.2f;
constexpr float kDepth = -2;

}  // namespace

void TreesController::Update() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vec3 c = cam->transform().position();
    transform().setPosition(engine::Vec3{kParallax * c.x, kParallax * c.y, kDepth});
}
