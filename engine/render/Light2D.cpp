/*
 * Finds the objects a cone of light reaches and draws that cone as a fan of additive triangles.
 * Each LateUpdate rebuilds the visible list: the overlap query supplies candidates within range,
 * the bounds query gives each one's box, containsPoint tests points of it, and the listeners then
 * receive the list. Drawing uses the same range, angle and direction but not the list. Both
 * queries are shared by all lights, so installing one replaces it for every light.
 */
#include "engine/render/Light2D.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
// Starts empty, which updateFieldOfView checks before calling it.
Light2D::OverlapQuery& overlapQuery() {
    static Light2D::OverlapQuery q;
    return q;
}
Light2D::BoundsQuery& boundsQuery() {
    static Light2D::BoundsQuery q;
    return q;
}
}  // namespace

void Light2D::setOverlapQuery(OverlapQuery query) { overlapQuery() = std::move(query); }
void Light2D::setBoundsQuery(BoundsQuery query) { boundsQuery() = std::move(query); }

Color Light2D::effectiveColor() const {
    return material_.hasColor("_Color") ? color * material_.getColor("_Color") : color;
}

Vec2 Light2D::direction() const { return transform().up(); }

bool Light2D::containsPoint(Vec2 p) const {
    Vec2 origin = transform().position().xy();
    Vec2 d = p - origin;
    float dist = d.length();
    if (dist > range) return false;
    // Almost at the origin the offset has no usable direction, so the point counts as inside.
    if (angle >= 360 || dist < 1e-5f) return true;
    // With angle 60, a point 29 degrees off the axis on either side is inside and one at 31 is
    // not.
    return std::fabs(Vec2::signedAngle(direction(), d)) <= angle * 0.5f;
}

bool Light2D::sees(const Object& object) const {
    return std::any_of(visible_.begin(), visible_.end(),
                       [&](const Handle<Object>& h) { return h.get() == &object; });
}

int Light2D::addFieldOfViewListener(std::function<void(const std::vector<Handle<Object>>&)> fn) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void Light2D::removeFieldOfViewListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Light2D::updateFieldOfView() {
    visible_.clear();
    if (overlapQuery()) {
        Vec2 origin = transform().position().xy();
        for (const Handle<Object>& h : overlapQuery()(origin, range)) {
            Object* o = h.get();
            if (!o || o == &gameObject() || !o->activeInHierarchy()) continue;
            std::optional<Rect> box = boundsQuery() ? boundsQuery()(*o) : std::nullopt;
            bool inside = false;
            if (box) {
                // Any corner, the centre or the point of the box nearest the light counts.
                Vec2 nearest{std::clamp(origin.x, box->xMin(), box->xMax()),
                             std::clamp(origin.y, box->yMin(), box->yMax())};
                // When the light stands inside the box, the clamp yields the light's own position,
                // which containsPoint accepts at distance zero.
                const Vec2 probes[] = {box->center(),
                                       nearest,
                                       box->min(),
                                       box->max(),
                                       {box->xMin(), box->yMax()},
                                       {box->xMax(), box->yMin()}};
                for (Vec2 p : probes) inside = inside || containsPoint(p);
            } else {
                inside = containsPoint(o->transform().position().xy());
            }
            // An object the query returns twice is still listed once.
            if (inside && !sees(*o)) visible_.push_back(h);
        }
    }
    auto listeners = listeners_;  // a listener may remove itself
    for (auto& [id, fn] : listeners) fn(visible_);
}

void Light2D::LateUpdate() { updateFieldOfView(); }

void Light2D::draw(const RenderContext& ctx) {
    if (intensity <= 0 || range <= 0) return;
    Color c = effectiveColor();
    float k = std::min(intensity, 4.0f);
    // Intensity scales the colour but not alpha: a channel of 0.5 at intensity 3 gives 1.5 and is
    // cut to 1.
    Color core(math::clamp01(c.r * k), math::clamp01(c.g * k), math::clamp01(c.b * k), math::clamp01(c.a));
    constexpr int kRings = 4;
    // One segment per 6 degrees: 60 gives 10, 360 gives 60, and a narrow 20 is raised from 3 to 6.
    int segments = std::clamp(int(angle / 6), 6, 60);
    Vec2 origin = transform().position().xy();
    float half = std::min(angle, 360.0f) * 0.5f * kDeg2Rad;
    float heading = std::atan2(direction().y, direction().x);
    thread_local std::vector<Vertex> verts;
    thread_local std::vector<int> indices;
    verts.clear();
    indices.clear();
    for (int ring = 0; ring <= kRings; ++ring) {
        float r = float(ring) / kRings;
        // The squared falloff gives 1, 0.5625, 0.25, 0.0625 and 0 from the centre ring outwards.
        float radial = (1 - r) * (1 - r);
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments) * 2 - 1;  // -1..1 across the cone
            // With edgeSoftness 0.3, u = 0.85 gives 0.15 / 0.3 = 0.5. The lower bound avoids
            // dividing by zero, and a full circle has no sides to fade.
            float side =
                angle >= 360 ? 1.0f : math::clamp01((1 - std::fabs(u)) / std::max(edgeSoftness, 1e-3f));
            float a = heading + u * half;
            Vec2 p = origin + Vec2{std::cos(a), std::sin(a)} * (r * range);
            Color vc = core;
            vc.a = core.a * radial * side;
            verts.push_back({ctx.view.toPixels(p), vc, {}});
        }
    }
    // Each ring holds segments + 1 vertices. With 10 segments the first cell has corners 0, 1, 11
    // and 12, giving triangles 0, 1, 12 and 0, 12, 11.
    int row = segments + 1;
    for (int ring = 0; ring < kRings; ++ring)
        for (int s = 0; s < segments; ++s) {
            int a = ring * row + s, b = a + 1, cc = a + row, d = cc + 1;
            indices.insert(indices.end(), {a, b, d, a, d, cc});
        }
    Renderer::get().drawGeometry(nullptr, verts, indices, BlendMode::Additive);
}

}  // namespace engine
