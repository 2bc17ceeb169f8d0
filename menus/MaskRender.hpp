#pragma once
// A level camera effect: a second camera ("maskCamera") draws into a texture of
// the screen's size, and that picture goes on the screen tinted by a material
// whose colour fades from white to black when the scene starts (and back to
// white on becomeWhite), covering what the camera it sits on drew.

#include <memory>

#include "engine/core/Object.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {
class Camera;
class Material;
class SpriteRenderer;
}  // namespace engine

class MaskRender : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> sr;
    engine::Handle<engine::Camera> maskCamera;
    /// The mask camera's picture; made at start once the renderer is up.
    engine::TexturePtr rt;
    std::shared_ptr<engine::Material> material;
    /// The material's colour, refreshed every frame.
    engine::Color color = engine::Color::white();

    /// Lifts the mask back to white over 1 s.
    void becomeWhite();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Draws every active mask over the frame; the render pass calls it after the world.
    static void drawAll();
    /// The render pass's hook, installed while any mask is enabled.
    static constexpr const char* kHookName = "menus.maskRender";

private:
    void tintTo(engine::Color target);
    void draw() const;
};
