#pragma once
// 2D vector and rectangle helpers shared by the guide arrow and the camera.

#include "engine/core/Math.hpp"

struct GeometryExtensions {
    static engine::Vec2 Abs(engine::Vec2 v);
    static engine::Vec2 DividedBy(engine::Vec2 v, engine::Vec2 divisor);
    /// (right edge, top edge).
    static engine::Vec2 Max(const engine::Rect& rect);
    /// Where the ray from pointOrigin (the rectangle's centre) through pointOnRay leaves the rectangle.
    static engine::Vec2 IntersectionWithRayFromOrigin(const engine::Rect& rect, engine::Vec2 pointOnRay,
                                                      engine::Vec2 pointOrigin);
};

struct JsonHelperExtensions {
    /// Calls action on each element in order; the failure of an action passes on to the caller.
    template <class Seq, class Fn>
    static void ForEach(Seq&& sequence, Fn&& action) {
        for (auto&& element : sequence) action(element);
    }
};
