// The race upstream of level 7: its timer counts whole seconds of game time into the save
// record, and the clock on screen reads them back as m:ss, warming towards the limit and
// turning late only once the limit is passed (the limit itself still counts as in time).

#include <gtest/gtest.h>

#include "WorldFixture.hpp"
#include "engine/ui/Text.hpp"
#include "world/Level7Part2TimerController.hpp"
#include "world/RaceClock.hpp"

namespace world_test {
namespace {

class RaceClockTest : public WorldFixture {};

TEST_F(RaceClockTest, TheTimerStartsFromZeroCountsAtOnceAndStopsWhilePausedAndAtTheExit) {
    GameSaveData::current.level7Part2Seconds = 500;  // a previous race's count
    Object* o = Object::create("RaceTimer", &scene());
    o->AddComponent<Level7Part2TimerController>();
    frames(1);
    EXPECT_EQ(GameSaveData::current.level7Part2Seconds, 1) << "reset, then one at once";
    frames(30 * 10);
    EXPECT_EQ(GameSaveData::current.level7Part2Seconds, 11);
    Const::setTimeScale(0);
    frames(30 * 20);
    EXPECT_EQ(GameSaveData::current.level7Part2Seconds, 11) << "a paused game is not racing";
    Const::setTimeScale(1);
    FishController& fish = mainFish();
    frames(30);
    EXPECT_EQ(GameSaveData::current.level7Part2Seconds, 12);
    fish.isPass = true;  // at the exit, which switches the fish off; the fade that follows is not racing
    fish.transform().parent()->gameObject().SetActive(false);
    frames(30 * 3);
    EXPECT_EQ(GameSaveData::current.level7Part2Seconds, 12) << "the seconds at the exit are kept";
}

TEST_F(RaceClockTest, TheClockReadsTheCountAsMinutesAndSecondsAndTurnsLateOnlyPastTheLimit) {
    const std::pair<int32_t, const char*> reads[] = {
        {0, "0:00"}, {9, "0:09"}, {59, "0:59"}, {60, "1:00"}, {180, "3:00"}, {605, "10:05"}, {-3, "0:00"}};
    for (const auto& [seconds, text] : reads) EXPECT_EQ(RaceClock::format(seconds), text) << seconds;

    Object* o = Object::create("RaceClock", &scene());
    auto& text = o->AddComponent<engine::ui::Text>();
    auto& clock = o->AddComponent<RaceClock>();
    auto shownAt = [&](int32_t seconds) {
        GameSaveData::current.level7Part2Seconds = seconds;
        frames(60);
        return text.color;
    };
    engine::Color early = shownAt(20);
    EXPECT_EQ(text.text, "0:20");
    EXPECT_NEAR(early.a, clock.opacity, 1e-4f) << "faded in, and no more than a glance";
    engine::Color atLimit = shownAt(180);
    engine::Color late = shownAt(181);
    EXPECT_EQ(text.text, "3:01");
    EXPECT_LT(atLimit.b, early.b) << "warmer at the limit";
    EXPECT_GT(atLimit.g, late.g) << "amber at the limit, not yet the late red";
    EXPECT_EQ(shownAt(150).b, early.b) << "cool until the last stretch";
}

}  // namespace
}  // namespace world_test
