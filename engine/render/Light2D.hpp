#pragma once
// A 2D cone light: it shines from its object along the object's up direction,
// `angle` degrees wide, `range` world units far, drawn as a soft additive
// cone. Each frame (after Update) it finds the objects whose colliders lie in
// the cone and reports them to its listeners (the black fish's sight).
//
// Colliders belong to physics: the app installs an overlap query (objects with
// a collider near a point) and a bounds query (an object's collider box).

#include <functional>
#include <optional>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/WorldRenderer.hpp"

namespace engine {

class Light2D : public WorldRenderer {
public:
    Color color = Color::white();
    float intensity = 1;
    /// World units.
    float range = 5;
    /// Full opening in degrees (360 = a point light).
    float angle = 60;
    /// 0..1 of the cone's half angle that fades out at its sides.
    float edgeSoftness = 0.3f;

    /// Material colour "_Color" multiplies `color` when set (scripts recolour the light through it).
    Material& material() { return material_; }
    Color effectiveColor() const;

    /// The light's direction in world space (unit vector).
    Vec2 direction() const;
    /// Whether a world point lies inside the cone and range.
    bool containsPoint(Vec2 world) const;
    /// Objects found inside the cone on the last update.
    const std::vector<Handle<Object>>& visibleObjects() const { return visible_; }
    bool sees(const Object& object) const;
    /// Called with the objects inside the cone after each update (also when none).
    int addFieldOfViewListener(std::function<void(const std::vector<Handle<Object>>&)> fn);
    void removeFieldOfViewListener(int id);
    /// Runs the cone test now (LateUpdate calls it every frame).
    void updateFieldOfView();

    using OverlapQuery = std::function<std::vector<Handle<Object>>(Vec2 center, float radius)>;
    using BoundsQuery = std::function<std::optional<Rect>(const Object& object)>;
    /// Installed by the app from physics; without it a light sees nothing.
    static void setOverlapQuery(OverlapQuery query);
    /// An object's collider box in world units; without it the object's position is tested.
    static void setBoundsQuery(BoundsQuery query);

    void LateUpdate() override;
    void draw(const RenderContext& ctx) override;

private:
    Material material_;
    std::vector<Handle<Object>> visible_;
    std::vector<std::pair<int, std::function<void(const std::vector<Handle<Object>>&)>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
