/*
 * Draws the pictures of the enabled masks over the frame through one shared render hook, walking a
 * list that OnEnable and OnDisable maintain. Start gives the mask camera a texture and begins the
 * fade to black; later frames copy the material's colour and the camera's size, and draw reads the
 * texture and the tint.
 */
#include "menus/MaskRender.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/tween/TweenManager.hpp"
#include "menus/MenuTweens.hpp"

namespace {

constexpr float kTintSeconds = 1;

// Holds plain pointers and owns none, so a mask must leave the list in OnDisable before it is
// destroyed. Masks are drawn in list order.
std::vector<MaskRender*>& active() {
    static std::vector<MaskRender*> list;
    return list;
}

}  // namespace

// The pass is installed while a mask is enabled and goes with the last one, so no frame draws
// through a hook nobody owns.
void MaskRender::OnEnable() {
    active().push_back(this);
    engine::Engine::addHook(
        engine::FramePhase::Render, kHookName, [] { MaskRender::drawAll(); },
        engine::hook_priority::kWorldOverlay);
}

void MaskRender::OnDisable() {
    auto& list = active();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty()) engine::Engine::removeHook(kHookName);
}

void MaskRender::Start() {
    engine::Renderer& renderer = engine::Renderer::get();
    // Without a mask camera or a ready renderer rt stays null, and draw skips this mask.
    if (engine::Camera* mask = maskCamera.get(); mask && renderer.isReady()) {
        rt = renderer.createRenderTarget(static_cast<int>(menu_tweens::screenWidth()),
                                         static_cast<int>(menu_tweens::screenHeight()));
        mask->setTargetTexture(rt);
    }
    if (!material) return;
    // The tween starts from the material's present colour, so white has to be set first.
    material->setColor(engine::Color::white());
    tintTo(engine::Color::black());
}

void MaskRender::becomeWhite() { tintTo(engine::Color::white()); }

void MaskRender::tintTo(engine::Color target) {
    if (!material) return;
    std::weak_ptr<engine::Material> m = material;
    // An earlier fade is stopped first; otherwise becomeWhite during the opening second would
    // leave two tweens writing one colour.
    engine::tween::killTarget(material.get());
    engine::tween::to(
        [m] {
            auto p = m.lock();
            return p ? p->color() : engine::Color::white();
        },
        [m](engine::Color c) {
            if (auto p = m.lock()) p->setColor(c);
        },
        target, kTintSeconds)
        .setTarget(material.get())
        .setLink([m] { return !m.expired(); });
}

void MaskRender::Update() {
    if (material) color = material->color();
}

void MaskRender::LateUpdate() {
    // The mask frames the same view as the camera it covers.
    engine::Camera* own = GetComponent<engine::Camera>();
    engine::Camera* main = engine::Camera::main();
    // The main camera's size wins; the camera on this object serves only when there is none.
    if (engine::Camera* mask = maskCamera.get())
        if (engine::Camera* source = main ? main : own) mask->orthographicSize = source->orthographicSize;
}

void MaskRender::draw() const {
    if (!rt || !material) return;
    engine::Renderer& renderer = engine::Renderer::get();
    engine::Vec2 size = renderer.targetSize();
    renderer.drawImage(rt.get(), engine::Rect{0, 0, size.x, size.y}, engine::Rect{0, 0, 1, 1},
                       material->color());
}

void MaskRender::drawAll() {
    engine::Renderer& renderer = engine::Renderer::get();
    if (!renderer.isReady()) return;
    for (MaskRender* m : active()) m->draw();
}
