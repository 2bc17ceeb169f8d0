/*
 * Evaluates the curve as a cubic polynomial on each axis, from cached coefficients.
 */
#include "world/Bezier.hpp"

using engine::Vec3;

Bezier::Bezier(Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3) : p0(v0), p1(v1), p2(v2), p3(v3) {}

Vec3 Bezier::GetPointAtTime(float t) {
    if (CheckConstant()) SetConstant();
    float t2 = t * t;
    float t3 = t2 * t;
    return {Ax * t3 + Bx * t2 + Cx * t + p0.x, Ay * t3 + By * t2 + Cy * t + p0.y,
            Az * t3 + Bz * t2 + Cz * t + p0.z};
}

// With zero handles and an axis running from 0 to 10, c = 0, b = 30 and a = -20, so t = 0.5 gives
// 7.5 - 2.5 = 5.
void Bezier::SetConstant() {
    Vec3 c = p1 * 3.0f;
    Vec3 b = ((p3 + p2) - (p0 + p1)) * 3.0f - c;
    Vec3 a = p3 - p0 - c - b;
    Cx = c.x, Cy = c.y, Cz = c.z;
    Bx = b.x, By = b.y, Bz = b.z;
    Ax = a.x, Ay = a.y, Az = a.z;
    b0 = p0, b1 = p1, b2 = p2, b3 = p3;
}

bool Bezier::CheckConstant() const {
    auto differs = [](Vec3 a, Vec3 b) { return a.x != b.x || a.y != b.y || a.z != b.z; };
    return differs(p0, b0) || differs(p1, b1) || differs(p2, b2) || differs(p3, b3);
}
