/*
 * Fades two overlay images together and remembers which way they last went. Awake makes both
 * transparent, so the flag starts in step with the picture. Callers reach the instance through
 * ofMainCamera and must expect null, since each link from camera to controller to shadow object
 * may be missing.
 */
#include "world/CornerShadowController.hpp"

#include "engine/render/Camera.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/ui/Image.hpp"
#include "level/CameraController.hpp"

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr float kShadow1Alpha = 0.5f;
constexpr float kShadow2Alpha = 1.0f;

}  // namespace

void CornerShadowController::Awake() {
    for (auto* image : {shadow1.get(), shadow2.get()})
        if (image) image->color = engine::Color{1, 1, 1, 0};
    isCornerShadow = false;
}

void CornerShadowController::showCornerShadow(bool enabled) {
    // A repeated request ends here, so it does not start the fades a second time.
    if (enabled == isCornerShadow) return;
    isCornerShadow = enabled;
    if (engine::ui::Image* image = shadow1.get())
        engine::tween::fade(*image, enabled ? kShadow1Alpha : 0, kFadeSeconds);
    if (engine::ui::Image* image = shadow2.get())
        engine::tween::fade(*image, enabled ? kShadow2Alpha : 0, kFadeSeconds);
}

CornerShadowController* CornerShadowController::ofMainCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    auto* controller = camera->GetComponent<CameraController>();
    if (!controller) return nullptr;
    engine::Object* shadow = controller->cornerShadow.get();
    return shadow ? shadow->GetComponent<CornerShadowController>() : nullptr;
}
