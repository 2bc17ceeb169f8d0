/*
 * Vector and rectangle helpers, ending in the point where a ray from a rectangle's centre meets
 * its border.
 */
#include "core/GeometryExtensions.hpp"

#include <cmath>

using engine::Rect;
using engine::Vec2;

Vec2 GeometryExtensions::Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

Vec2 GeometryExtensions::DividedBy(Vec2 v, Vec2 divisor) { return {v.x / divisor.x, v.y / divisor.y}; }

Vec2 GeometryExtensions::Max(const Rect& rect) { return {rect.xMax(), rect.yMax()}; }

Vec2 GeometryExtensions::IntersectionWithRayFromOrigin(const Rect& rect, Vec2 pointOnRay, Vec2 pointOrigin) {
    Vec2 r = pointOnRay - pointOrigin;
    // Steps along r to the vertical and horizontal edges; the smaller wins. Half size (4, 2) with
    // r (1, 1) gives s (4, 2), so the top edge.
    Vec2 s = DividedBy(Max(rect) - pointOrigin, Abs(r));
    if (s.x < s.y) {
        float x = r.x > 0 ? rect.xMax() : rect.xMin();
        return {x, pointOrigin.y + r.y * s.x};
    }
    float y = r.y > 0 ? rect.yMax() : rect.yMin();
    return {pointOrigin.x + r.x * s.y, y};
}
