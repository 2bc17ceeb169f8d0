/*
 * Copies the thunder sprite's colour, alpha included, onto a UI image every frame, after Start has
 * looked up the sprite and narrowed the main camera's layers.
 */
#include "menus/UpdateMask.hpp"

#include "core/GameSettings.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"

void UpdateMask::Start() {
    mainCamera = engine::Object::Find("Main Camera");
    engine::Object* thunder = engine::Object::Find("Thunder");
    // Without thunder the camera keeps its culling mask, and thunderSprite stays as it was; if
    // that is empty, Update does nothing.
    if (!thunder) return;
    thunderSprite = thunder->GetComponent<engine::SpriteRenderer>();
    if (engine::Object* cam = mainCamera.get())
        if (auto* camera = cam->GetComponent<engine::Camera>())
            camera->cullingMask = static_cast<int>(engine::Layers::mask({"UI", "hole"}));
}

void UpdateMask::Update() {
    engine::SpriteRenderer* thunder = thunderSprite.get();
    engine::ui::Image* overlay = lighteningImage.get();
    if (!thunder || !overlay) return;
    overlay->color = thunder->color;
    // Reduced motion: the thunder only glows.
    if (GameSettings::current().reduceMotion) overlay->color.a *= 0.3f;
}
