#pragma once
// How world units land on the current render target: an orthographic view
// centred on a world point, so many target pixels per world unit, shown in a
// viewport rectangle of the target. y is up in the world and down in draw space.

#include <array>

#include "engine/core/Math.hpp"

namespace engine {

struct WorldView {
    Vec2 center;                     ///< world point at the viewport's middle
    float pixelsPerUnit = 100;       ///< target pixels per world unit
    Rect viewport{0, 0, 1280, 720};  ///< draw-space pixels (top-left origin)

    /// World units to draw-space pixels.
    Vec2 toPixels(Vec2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + viewport.x + viewport.width * 0.5f,
                viewport.y + viewport.height * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    /// Draw-space pixels to world units.
    Vec2 toWorld(Vec2 pixels) const {
        return {(pixels.x - viewport.x - viewport.width * 0.5f) / pixelsPerUnit + center.x,
                (viewport.y + viewport.height * 0.5f - pixels.y) / pixelsPerUnit + center.y};
    }
    /// The world rectangle the viewport shows.
    Rect worldRect() const {
        Vec2 half = viewport.size() * (0.5f / pixelsPerUnit);
        return Rect::fromMinMax(center - half, center + half);
    }
    /// True when a draw-space quad (corners) touches the viewport.
    bool visible(const std::array<Vec2, 4>& px) const {
        float x0 = px[0].x, x1 = px[0].x, y0 = px[0].y, y1 = px[0].y;
        for (const Vec2& p : px) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return x1 >= viewport.x && y1 >= viewport.y && x0 <= viewport.xMax() && y0 <= viewport.yMax();
    }
};

}  // namespace engine
