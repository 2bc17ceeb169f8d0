/*
 * Recomputes the block's x from its starting x on each late update, so rounding errors do not add
 * up.
 */
#include "menus/AboutCreditsRoll.hpp"

#include "engine/render/Camera.hpp"
#include "menus/MenuTweens.hpp"

void AboutCreditsRoll::Start() { originX_ = transform().position().x; }

void AboutCreditsRoll::LateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // A screen height of 1080 and an orthographic size of 5 give 108 pixels per unit.
    float ppu =
        pixelsPerUnit > 0 ? pixelsPerUnit : menu_tweens::screenHeight() / (2 * camera->orthographicSize);
    engine::Vec3 p = transform().position();
    transform().setPosition({originX_ - camera->transform().position().x * ppu, p.y, p.z});
}
