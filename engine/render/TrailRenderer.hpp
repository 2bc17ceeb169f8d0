#pragma once
// A ribbon left behind a moving object: points older than `time` seconds drop
// off, the width and colour fade from the head to the tail. Disabling it hides
// the ribbon; enabling it again starts a fresh one.

#include <deque>

#include "engine/render/Renderer.hpp"
#include "engine/render/WorldRenderer.hpp"

namespace engine {

class TrailRenderer : public WorldRenderer {
public:
    /// Seconds a point of the ribbon lives.
    float time = 1;
    /// World units at the head and at the tail.
    float startWidth = 0.2f;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor = Color(1, 1, 1, 0);
    /// World units the object must move before a new point is added.
    float minVertexDistance = 0.05f;
    /// Adds points while true; the ribbon still fades when false.
    bool emitting = true;
    BlendMode blend = BlendMode::Alpha;

    void Clear() { points_.clear(); }
    int positionCount() const { return int(points_.size()); }

    void OnEnable() override;
    void LateUpdate() override;
    void draw(const RenderContext& ctx) override;

private:
    struct Point {
        Vec2 position;
        float born;
    };
    std::deque<Point> points_;
    float clock_ = 0;
};

}  // namespace engine
