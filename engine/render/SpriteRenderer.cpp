/*
 * Feeds a scene object's sprite, transform and material into drawSprite, and computes its world
 * box. Drawing uses the renderer's own material once one exists and the shared one until then.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteDraw.hpp"

namespace engine {

// After the copy is made, later changes to sharedMaterial no longer affect this renderer.
Material& SpriteRenderer::material() {
    if (!instance_)
        instance_ =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    return *instance_;
}

Rect SpriteRenderer::bounds() const {
    if (!sprite) return {};
    // Rotation can move any corner to an extreme, so all four are compared: a unit square turned
    // 45 degrees needs a box about 1.41 wide.
    auto c = spriteWorldCorners(*sprite, transform().localToWorld());
    Vec2 mn = c[0], mx = c[0];
    for (Vec2 p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::fromMinMax(mn, mx);
}

void SpriteRenderer::Awake() {
    // Returning before material() is called keeps renderers without overrides on the shared
    // material.
    if (materialProperties.isNull() || materialProperties.get().empty()) return;
    std::string error;
    if (!applyMaterialProperties(material(), materialProperties.get(), error))
        log::warning("SpriteRenderer on " + gameObject().name() + ": materialProperties " + error);
}

void SpriteRenderer::draw(const RenderContext& ctx) {
    if (!sprite) return;
    SpriteDraw d;
    d.sprite = sprite.get();
    d.localToWorld = transform().localToWorld();
    d.color = color;
    d.flipX = flipX;
    d.flipY = flipY;
    d.material = activeMaterial();
    d.time = ctx.time;
    drawSprite(d, ctx.view);
}

// Stops at the first bad value, but properties already visited stay set on the material. Three
// numbers make an opaque colour: [1, 0, 0] gets alpha 1.
bool applyMaterialProperties(Material& m, const nlohmann::json& props, std::string& error) {
    if (!props.is_object()) {
        error = "must be an object";
        return false;
    }
    for (const auto& [name, v] : props.items()) {
        if (v.is_number()) {
            m.setFloat(name, v.get<float>());
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
                   std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); })) {
            m.setColor(name, Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                   v.size() == 4 ? v[3].get<float>() : 1.0f));
        } else {
            error = "/" + name + ": expected a number or [r, g, b, a]";
            return false;
        }
    }
    return true;
}

}  // namespace engine
