/*
 * Checks the easing curves in two ways: known values at chosen times through a parameterised test,
 * and exact end points for the range of curves in a loop. A last test pins the default eases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/tween/Ease.hpp"

namespace engine {
namespace {

// One sample on a curve: progress t and the eased value, which may leave 0 to 1 for the Back
// curves.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseValues, MatchesTheStandardFormula) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(evaluateEase(p.ease, p.t), p.expected, 1e-5f) << easeName(p.ease) << " at t = " << p.t;
}

// Points are picked where the formula gives a value that can be checked by hand. OutExpo at 0.1 is
// 1 - 2^-1 = 0.5, and InBounce at 0.5 mirrors OutBounce: 1 - 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    KnownPoints, EaseValues,
    ::testing::Values(
        EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InOutSine, 0.5f, 0.5f},
        EasePoint{Ease::InOutSine, 0.25f, (1.0f - std::cos(std::numbers::pi_v<float> / 4.0f)) / 2.0f},
        EasePoint{Ease::OutExpo, 0.5f, 0.96875f}, EasePoint{Ease::OutExpo, 0.1f, 0.5f},
        EasePoint{Ease::InOutCubic, 0.25f, 0.0625f}, EasePoint{Ease::InOutCubic, 0.75f, 0.9375f},
        EasePoint{Ease::InBounce, 0.5f, 0.234375f}, EasePoint{Ease::InBounce, 0.1f, 0.011875f},
        EasePoint{Ease::InOutBack, 0.25f, -0.0996818f}, EasePoint{Ease::InOutBack, 0.5f, 0.5f},
        EasePoint{Ease::InOutBack, 0.75f, 1.0996818f}, EasePoint{Ease::OutQuad, 0.5f, 0.75f},
        EasePoint{Ease::InQuad, 0.5f, 0.25f}, EasePoint{Ease::InOutQuad, 0.25f, 0.125f},
        EasePoint{Ease::InOutQuad, 0.75f, 0.875f}, EasePoint{Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        EasePoint{Ease::OutBack, 0.5f, 1.0876975f}, EasePoint{Ease::OutBounce, 0.5f, 0.765625f},
        EasePoint{Ease::OutCubic, 0.5f, 0.875f}),
    [](const ::testing::TestParamInfo<EasePoint>& p) {
        // Googletest needs unique names, and some eases appear more than once, so the index is
        // added.
        return std::string(easeName(p.param.ease)) + "_" + std::to_string(p.index);
    });

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Walks the enum by value, so a curve placed outside Linear to InOutBounce would not be
    // covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(evaluateEase(ease, 0.0f), 0.0f) << easeName(ease);
        EXPECT_EQ(evaluateEase(ease, 1.0f), 1.0f) << easeName(ease);
        // Times outside 0 to 1 clamp to the end values, so an overshooting frame cannot
        // extrapolate the curve.
        EXPECT_EQ(evaluateEase(ease, -0.5f), 0.0f) << easeName(ease);
        EXPECT_EQ(evaluateEase(ease, 1.5f), 1.0f) << easeName(ease);
    }
}

TEST(Ease, DefaultsAreOutQuadForTweensAndLinearForSequences) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_EQ(kDefaultSequenceEase, Ease::Linear);
}

}  // namespace
}  // namespace engine
