/*
 * Pins the value rules of the save types: what a fresh record contains, how adding level records
 * merges them, and how DotNetDateTime converts between ticks, ISO text and the system clock. Ticks
 * are 100 ns steps counted from the start of year 1, and the kind travels with them in the same
 * raw value. Expected results are mostly literals, so a change of rule shows up here even if
 * reading and writing still agree with each other.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/GameSaveData.hpp"

namespace {

using Kind = DotNetDateTime::Kind;

TEST(GameSaveDataTest, FreshRecordFollowsTheConstructionRule) {
    const auto now = std::chrono::sys_days{std::chrono::year{2025} / 3 / 4} + std::chrono::hours{5} +
                     std::chrono::nanoseconds{123456789};
    const GameSaveData r = GameSaveData::fresh(engine::SystemLanguage::German, now);
    EXPECT_TRUE(r.levelSaveDatas.empty());
    ASSERT_TRUE(r.levelTempData && r.levelTempPartData);
    // The two temporary levels must be separate objects; if they were shared, a write to one would
    // change the other.
    EXPECT_NE(r.levelTempData, r.levelTempPartData);
    EXPECT_EQ(*r.levelTempData, LevelSaveData{});
    EXPECT_EQ(r.skinUnlock, (std::array<int32_t, 9>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(r.awardedTrophies.has_value());
    EXPECT_TRUE(r.awardedTrophies->empty());
    EXPECT_EQ(r.currentSkinId, 0);
    EXPECT_EQ(r.currentLangId, engine::SystemLanguage::German);
    EXPECT_EQ(r.lastLaunchTime.kind(), Kind::Utc);
    // The clock value has 123456789 ns, but a tick is 100 ns, so the last 89 ns are dropped and
    // seven digits remain.
    EXPECT_EQ(r.lastLaunchTime.toIso(), "2025-03-04T05:00:00.1234567Z");
    EXPECT_EQ(GameSaveData::cntSkinUnlock, 9);
}

TEST(LevelSaveDataTest, AdditionFoldsRightIntoLeftAndReturnsLeft) {
    LevelSaveData left{1, {4, 2}, {9}, 10, 20, 30, 40, 50};
    const LevelSaveData right{2, {7, 2, 5, 7}, {9, 1}, 1, 2, 3, 4, 5};
    // The plus operator changes its left operand and returns a reference to it, unlike usual
    // arithmetic, so a caller that needs the old value must copy it first.
    LevelSaveData& result = left + right;
    EXPECT_EQ(&result, &left);
    // Counts add up, while ids are merged: 7 is appended, 2 is already there, 5 is appended and
    // the second 7 is skipped, giving 4, 2, 7, 5.
    EXPECT_EQ(left, (LevelSaveData{3, {4, 2, 7, 5}, {9, 1}, 11, 22, 33, 44, 55}));
    EXPECT_EQ(right.starts, (std::vector<int32_t>{7, 2, 5, 7}));
}

TEST(LevelSaveDataTest, AddingARecordToItselfDoublesCountsButNotIds) {
    LevelSaveData l{1, {3, 4}, {}, 1, 1, 1, 1, 1};
    // Both operands are the same object here, so the merge reads the id lists that it may also
    // append to.
    l += l;
    EXPECT_EQ(l, (LevelSaveData{2, {3, 4}, {}, 2, 2, 2, 2, 2}));
}

TEST(DotNetDateTimeTest, IsoTextOfKnownMoments) {
    struct Case {
        int64_t ticks;
        Kind kind;
        const char* iso;
    };
    const Case cases[] = {
        {0, Kind::Utc, "0001-01-01T00:00:00.0000000Z"},
        {DotNetDateTime::kUnixEpochTicks, Kind::Utc, "1970-01-01T00:00:00.0000000Z"},
        {638448092551234567, Kind::Utc, "2024-02-29T13:14:15.1234567Z"},
        {630822815999999999, Kind::Unspecified, "1999-12-31T23:59:59.9999999"},
        {DotNetDateTime::kMaxTicks, Kind::Utc, "9999-12-31T23:59:59.9999999Z"},
    };
    for (const Case& c : cases) {
        const auto t = DotNetDateTime::fromTicks(c.ticks, c.kind);
        // An unspecified kind is written without the trailing Z, so the text tells the two kinds
        // apart.
        EXPECT_EQ(t.toIso(), c.iso) << c.ticks;
        EXPECT_EQ(DotNetDateTime::fromIso(c.iso), t) << c.iso;
    }
    // .NET marks UTC in the top two bits.
    EXPECT_EQ(DotNetDateTime::fromTicks(5, Kind::Utc).raw, 0x4000'0000'0000'0005ull);
}

TEST(DotNetDateTimeTest, IsoParsingRefusesMalformedText) {
    // Among the rules broken here: 2023 is no leap year, hour 24 is out of range, a fraction has
    // one to seven digits, month needs two digits, and nothing may follow the Z.
    for (const char* bad : {"", "2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z", "2024-01-01 00:00:00Z",
                            "2024-01-01T24:00:00Z", "2024-01-01T00:00:00.12345678Z", "2024-01-01T00:00:00.Z",
                            "2024-01-01T00:00:00Zx", "0000-01-01T00:00:00Z", "2024-1-01T00:00:00Z"})
        EXPECT_FALSE(DotNetDateTime::fromIso(bad).has_value()) << bad;
    // A short fraction is scaled up to seven digits: .5 means 5000000 ticks, not 5.
    EXPECT_EQ(DotNetDateTime::fromIso("2024-01-01T00:00:00.5Z")->ticks() % DotNetDateTime::kTicksPerSecond,
              5000000);
}

TEST(DotNetDateTimeTest, SystemClockRoundTripKeeps100Nanoseconds) {
    const auto now = std::chrono::system_clock::now();
    const auto t = DotNetDateTime::fromSystemClock(now);
    EXPECT_EQ(t.kind(), Kind::Utc);
    const auto back = t.toSystemClock();
    // Conversion rounds down to a whole tick, so the result is never later than the input and lags
    // it by less than 100 ns.
    EXPECT_LE(back, now);
    EXPECT_LT(now - back, std::chrono::nanoseconds{100});
    // Out of the clock's range the conversion saturates instead of wrapping.
    EXPECT_EQ(DotNetDateTime::fromTicks(DotNetDateTime::kMaxTicks, Kind::Utc).toSystemClock(),
              std::chrono::system_clock::time_point::max());
}

}  // namespace

namespace {

TEST(LevelSaveDataTest, CountsFromASaveSaturateInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Both ends are covered: kMax - 1 + 5 stops at kMax and kMin - 1 stays at kMin. Plain int32_t
    // addition would overflow here, which is undefined behaviour in C++.
    LevelSaveData left{kMax, {}, {}, kMax - 1, kMin, 5, kMax, kMax};
    const LevelSaveData right{1, {}, {}, 5, -1, kMax, 1, kMax};
    left += right;
    EXPECT_EQ(left, (LevelSaveData{kMax, {}, {}, kMax, kMin, kMax, kMax, kMax}));
}

}  // namespace
