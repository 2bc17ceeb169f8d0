#pragma once
// A cubic curve whose handles are offsets from its end points: the beans and
// collectables fly along it. The coefficients are recomputed only when one of
// the four points moved since the last evaluation.

#include "engine/core/Math.hpp"

class Bezier {
public:
    engine::Vec3 p0, p1, p2, p3;
    engine::Vec3 b0, b1, b2, b3;
    float Ax = 0, Ay = 0, Az = 0;
    float Bx = 0, By = 0, Bz = 0;
    float Cx = 0, Cy = 0, Cz = 0;

    Bezier() = default;
    /// Start point, start handle (offset from p0), end handle (offset from p3), end point; world units.
    Bezier(engine::Vec3 v0, engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 v3);

    /// The curve point at t (0 start .. 1 end).
    engine::Vec3 GetPointAtTime(float t);

private:
    void SetConstant();
    /// True when a point differs from the copy taken at the last SetConstant.
    bool CheckConstant() const;
};
