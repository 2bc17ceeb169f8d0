// Shared game state: slow motion, vibration mapping, geometry helpers.

#include <gtest/gtest.h>

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "core/GeometryExtensions.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Register.hpp"
#include "support/EngineTest.hpp"

using engine::Time;

namespace {

class ConstTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Const eases the time scale with tweens, so they are installed before a test calls it.
        // The reset keeps a slow moment left open by one test from leaking into the next.
        engine::installTweens();
        Const::resetForTests();
    }
};

// slowCount goes 2, 1, 0 here. The first speedUp only lowers the count and time stays at 0.2; the
// second closes the last moment and brings it back to 1.
TEST_F(ConstTest, OverlappingSlowDownsNeedAsManySpeedUps) {
    Const::slowDown(0.5f, 0.2f);
    Const::slowDown(0.5f, 0.2f);
    frames(30);
    EXPECT_NEAR(Time::timeScale, 0.2f, 1e-4);
    EXPECT_NEAR(Time::fixedDeltaTime, 0.2f / 60, 1e-6);  // physics keeps 60 steps per scaled second
    Const::speedUp(0.5f, 1);
    frames(30);
    EXPECT_NEAR(Time::timeScale, 0.2f, 1e-4);
    EXPECT_EQ(Const::slowCount, 1);
    Const::speedUp(0.5f, 1);
    frames(30);
    EXPECT_NEAR(Time::timeScale, 1, 1e-4);
    EXPECT_EQ(Const::slowCount, 0);
}

TEST_F(ConstTest, SpeedUpWithNothingOpenStillRestoresTime) {
    Time::timeScale = 0.3f;
    Const::speedUp(0, 1);
    frames(2);
    EXPECT_NEAR(Time::timeScale, 1, 1e-4);
    // The count must stop at 0: at -1, the next slowDown would no longer register as an open
    // moment.
    EXPECT_EQ(Const::slowCount, 0);
}

TEST_F(ConstTest, ASlowDownStartedWhileASpeedUpRunsWins) {
    // A blossom's moment closes and eases time back up; a black fish's stare opens mid-way.
    Const::slowDown(0.2f, 0.2f);
    frames(10);
    Const::speedUp(1, 1);
    frames(5);
    // Proves that the speed-up is already moving when the second slowDown arrives; otherwise the
    // test would not exercise the overlap.
    ASSERT_GT(Time::timeScale, 0.2f);
    Const::slowDown(0.2f, 0.1f);
    frames(60);
    EXPECT_NEAR(Time::timeScale, 0.1f, 1e-4) << "the finished speed-up must not have pulled time back to 1";
    EXPECT_NEAR(Time::fixedDeltaTime, 0.1f / 60, 1e-6);
    EXPECT_EQ(Const::slowCount, 1);
}

TEST_F(ConstTest, EndingEveryMomentRestoresTimeAndThePhysicsStep) {
    Const::slowDown(0.1f, 0.1f);
    Const::slowDown(0.1f, 0.1f);
    frames(10);
    Const::endSlowMoments();
    EXPECT_EQ(Const::slowCount, 0);
    // Checked before any frame runs, so the scale has to be set at once and not eased.
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_NEAR(Time::fixedDeltaTime, 1.0f / 60, 1e-7);
    // A leftover tween would show only now, by pulling the scale away from 1.
    frames(10);
    EXPECT_FLOAT_EQ(Time::timeScale, 1) << "no tween of the closed moments is left running";
}

TEST_F(ConstTest, SlowMotionRunsOnRealTimeEvenWhenTimeStands) {
    // With a scale of 0, a tween on scaled time would never advance, and 0.5 could not be reached.
    Time::timeScale = 0;
    Const::slowDown(0.3f, 0.5f);
    frames(15);
    EXPECT_NEAR(Time::timeScale, 0.5f, 1e-4);
}

TEST(ConstVibration, StrengthsMapToTheTwoPulseLengths) {
    struct Case {
        int left, right;
        int64_t ms;
    };
    // The two sides have different limits: 125 on the right gives no pulse, while 125 on the left
    // gives 3 ms. From 126 either side gives 50. The sign is ignored, so -200 acts like 200.
    const Case cases[] = {
        {0, 0, 0},    {0, 125, 0},    {0, 124, 3},   {1, 0, 3},    {125, 0, 3},
        {126, 0, 50}, {255, 255, 50}, {-200, 0, 50}, {0, -124, 3}, {0, 126, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.right));
        EXPECT_EQ(Const::vibrationMilliseconds(c.left, c.right), c.ms);
    }
    std::vector<int64_t> asked;
    Const::vibrate = [&](int32_t, int64_t ms) { asked.push_back(ms); };
    // This maps to 0 ms and must not reach the hook, which is why only two of the three calls are
    // recorded.
    Const::PadSetVibration(0, 0, 125);
    Const::PadSetVibration(0, 0, 124);
    Const::PadSetVibration(0, 255, 255);
    // The hook refers to the local vector, so it has to be cleared before the test returns.
    Const::vibrate = nullptr;
    EXPECT_EQ(asked, (std::vector<int64_t>{3, 50}));
}

TEST(ConstTables, AboutSceneFollowsTheSavedLanguage) {
    struct Case {
        engine::SystemLanguage lang;
        const char* scene;
    };
    const Case cases[] = {{engine::SystemLanguage::Chinese, "about_meun1"},
                          {engine::SystemLanguage::ChineseSimplified, "about_meun1"},
                          {engine::SystemLanguage::ChineseTraditional, "about_meun"},
                          {engine::SystemLanguage::English, "about_meun"}};
    for (const Case& c : cases) {
        GameSaveData::current.currentLangId = c.lang;
        EXPECT_EQ(Const::getAboutSceneName(), c.scene);
    }
    EXPECT_EQ(Const::FishColor[0], engine::Color::rgb8(252, 106, 55));
    EXPECT_EQ(Const::GameStoryText.at(2), "花朵为何沉睡\n池塘为何躁动不安");
}

TEST(Geometry, TangentPointTouchesTheCircle) {
    engine::Vec2 xy{-10, 0}, c{0, 0};
    // A point outside a circle has two tangents. Here they touch at x = -0.4 and y = ±1.96, and
    // the checks hold for both without fixing which direction gives which.
    for (int dir : {0, 1}) {
        engine::Vec2 p = Const::tangentPoint(xy, c, 2, dir);
        EXPECT_NEAR(p.length(), 2, 1e-4);
        // The radius at the touch point is perpendicular to the line from xy.
        EXPECT_NEAR(engine::Vec2::dot(p - c, p - xy), 0, 1e-3);
    }
}

TEST(Geometry, RayLeavesTheRectangleThroughTheRightEdge) {
    engine::Rect r{-4, -2, 8, 4};
    struct Case {
        engine::Vec2 onRay, expected;
    };
    // The rectangle spans -4 to 4 and -2 to 2. The point (10, 1) is scaled by 4/10 to meet the
    // right edge at (4, 0.4), and (1, 10) by 2/10 to meet y = 2 at (0.2, 2). The rays along an
    // axis cover a zero coordinate.
    const Case cases[] = {
        {{10, 1}, {4, 0.4f}}, {{-10, 0}, {-4, 0}}, {{1, 10}, {0.2f, 2}}, {{0, -3}, {0, -2}}};
    for (const Case& c : cases) {
        engine::Vec2 p = GeometryExtensions::IntersectionWithRayFromOrigin(r, c.onRay, {0, 0});
        EXPECT_NEAR(p.x, c.expected.x, 1e-4);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4);
    }
}

}  // namespace
