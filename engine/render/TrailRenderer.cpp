/*
 * Records where an object has been and draws those points as a tapering, fading strip. LateUpdate
 * advances a private clock, drops expired points and stores new ones; draw turns them into two
 * vertices per point, joined by quads. Points are kept oldest first, which both expiry and drawing
 * rely on.
 */
#include "engine/render/TrailRenderer.hpp"

#include <vector>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

void TrailRenderer::OnEnable() {
    WorldRenderer::OnEnable();
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    clock_ += Time::deltaTime;
    while (!points_.empty() && clock_ - points_.front().born > time) points_.pop_front();
    // Expiry comes before this return, so a ribbon that stopped emitting still drains away.
    if (!emitting) return;
    Vec2 here = transform().position().xy();
    if (points_.empty() || Vec2::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, clock_});
}

void TrailRenderer::draw(const RenderContext& ctx) {
    // The head follows the object between added points.
    std::vector<Point> pts(points_.begin(), points_.end());
    // The live head goes only into the local copy, so drawing never changes the stored points.
    if (emitting && isActiveAndEnabled()) pts.push_back({transform().position().xy(), clock_});
    if (pts.size() < 2) return;
    thread_local std::vector<Vertex> verts;
    thread_local std::vector<int> indices;
    verts.clear();
    indices.clear();
    auto clampC = [](Color c) {
        return Color(math::clamp01(c.r), math::clamp01(c.g), math::clamp01(c.b), math::clamp01(c.a));
    };
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 prev = pts[i > 0 ? i - 1 : i].position, next = pts[i + 1 < pts.size() ? i + 1 : i].position;
        Vec2 dir = (next - prev).normalized();
        Vec2 normal{-dir.y, dir.x};
        // 0 at the head (newest), 1 at the tail.
        float age = math::clamp01((clock_ - pts[i].born) / std::max(time, 1e-4f));
        float w = math::lerp(startWidth, endWidth, age) * 0.5f;
        Color c = clampC(Color::lerp(startColor, endColor, age));
        float v = float(i) / float(pts.size() - 1);
        verts.push_back({ctx.view.toPixels(pts[i].position + normal * w), c, {v, 0}});
        verts.push_back({ctx.view.toPixels(pts[i].position - normal * w), c, {v, 1}});
        // Each point after the first joins its vertex pair to the previous one: i = 1 gives
        // triangles 0, 1, 3 and 0, 3, 2.
        if (i > 0) {
            int a = int(2 * (i - 1)), b = a + 1, cc = a + 2, d = a + 3;
            indices.insert(indices.end(), {a, b, d, a, d, cc});
        }
    }
    Renderer::get().drawGeometry(nullptr, verts, indices, blend);
}

}  // namespace engine
