#pragma once
// Draws a sprite at its object's transform (position, rotation, scale) with a
// colour, flips and a material whose properties drive the effects (see
// Material.hpp). Scenes set "sharedMaterial" (an asset) and/or
// "materialProperties" ({"_FX": 1, "_ColorHDR": [1, 0, 0, 1]}).

#include <memory>

#include "engine/data/Json.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/WorldRenderer.hpp"

namespace engine {

class SpriteRenderer : public WorldRenderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    /// The material asset; shared until material() makes this renderer's own copy.
    std::shared_ptr<Material> sharedMaterial;
    /// Scene overrides applied to this renderer's copy when it wakes: numbers are floats, arrays colours.
    JsonValue materialProperties;

    /// This renderer's own material (copied from sharedMaterial on first use).
    Material& material();
    /// Makes this renderer use (and share) the given material.
    void setMaterial(std::shared_ptr<Material> m) { instance_ = std::move(m); }
    /// The material drawing uses, or null.
    const Material* activeMaterial() const { return instance_ ? instance_.get() : sharedMaterial.get(); }
    std::shared_ptr<Material> materialPtr() {
        material();
        return instance_;
    }

    /// World-space axis-aligned box around the drawn sprite (empty without a sprite).
    Rect bounds() const;

    void Awake() override;
    void draw(const RenderContext& ctx) override;

private:
    std::shared_ptr<Material> instance_;
};

/// Applies {"name": number | [r, g, b(, a)]} to a material; false (and error set) on a bad value.
bool applyMaterialProperties(Material& material, const nlohmann::json& properties, std::string& error);

}  // namespace engine
