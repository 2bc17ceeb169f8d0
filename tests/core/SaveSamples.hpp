/*
 * Builds named save records for tests that loop over them or pick one by index. level() derives a
 * level's contents from a seed, so values swapped between levels or fields show up in a
 * comparison, and samples() combines such levels into complete records. A call to samples()
 * creates new objects, so one test's changes do not reach another. New records belong at the end
 * of the list, because the JSON tests rely on positions 1 and 2.
 */
#pragma once
// Save records that reach the corners of the file format: every level filled,
// null runs long and short, a level shared by two members, lists past their
// first capacity, a missing achievement list, several languages.

#include <climits>
#include <string>
#include <vector>

#include "core/GameSaveData.hpp"

namespace save_samples {

struct Sample {
    // Printed in assertion messages to tell which record failed.
    std::string name;
    GameSaveData record;
};

// Seed 3 with two stars and two puzzles gives star ids 300, 301 and puzzle ids 350, 349. Stars
// count up and puzzles count down from different bases, so a swapped or sorted list is noticed. A
// count of zero leaves that list empty.
inline std::shared_ptr<LevelSaveData> level(int32_t seed, int32_t starCount, int32_t puzzleCount) {
    auto l = std::make_shared<LevelSaveData>();
    l->maxFlowerBlossom = seed;
    for (int32_t i = 0; i < starCount; ++i) l->starts.push_back(seed * 100 + i);
    for (int32_t i = 0; i < puzzleCount; ++i) l->puzzles.push_back(seed * 100 + 50 - i);
    l->collected = seed + 1;
    l->collectTotal = seed + 2;
    l->blackFishAim = seed + 3;
    l->talkWithToad = seed + 4;
    l->levelPassedNum = seed + 5;
    return l;
}

// 2024-02-29T13:14:15.1234567Z
inline DotNetDateTime sampleTime() {
    return DotNetDateTime::fromTicks(638448092551234567, DotNetDateTime::Kind::Utc);
}

inline std::vector<Sample> samples() {
    std::vector<Sample> out;

    // Default construction is used instead of GameSaveData::fresh, with the time and language set
    // by hand, so the result does not depend on the clock.
    GameSaveData fresh;
    fresh.lastLaunchTime = sampleTime();
    fresh.currentLangId = engine::SystemLanguage::English;
    out.push_back({"fresh", fresh});

    GameSaveData full;
    // The star counts run 0 to 5 and then 0, 1, 2, while the puzzle counts run 0, 2, 4, 1, 3, 0,
    // 2, 4, 1. That mixes empty and filled lists in different pairings.
    for (int32_t i = 0; i < 9; ++i) full.levelSaveDatas.push_back(level(i + 1, i % 6, (i * 2) % 5));
    full.levelTempData = level(20, 3, 1);
    full.levelTempPartData = level(30, 0, 2);
    full.skinUnlock = {1, 1, 0, 1, 0, 1, 1, 0, 1};
    full.completeTimes = 1;
    full.dodgeBlackAttack = 17;
    full.level7WorldEdge = true;
    full.level2NeverBeLooked = true;
    full.level5NeverBeLooked = false;
    full.hasNeverBeenShocked2 = 1;
    full.hasNeverBeenShocked5 = 1;
    // This and talkWithToadTimes take the two ends of the 32-bit range, which a reader has to
    // accept.
    full.attackedTimes = INT_MAX;
    full.level7Part2Seconds = 93;
    full.talkWithToadTimes = INT_MIN;
    full.smallFishLinkedTimes = 250;
    full.colideWithStoneTimes = 12;
    // 3.25 is exact in binary, so a test may compare it with ==; the 12345.678f below is not and
    // exercises rounding.
    full.staySeconds = 3.25f;
    full.swimDistance = 12345.678f;
    full.totalPlayedSeconds = 86399;
    full.lastLaunchTime = sampleTime();
    full.touchBlossomFlower = 4;
    full.attackedByShocked = -3;
    full.level6NeverBeShocked = true;
    full.currentLevelNumber = 8;
    full.currentSkinId = 5;
    full.currentLangId = engine::SystemLanguage::ChineseSimplified;
    full.awardedTrophies = std::vector<int32_t>{3, 0, 18, 7, 11};
    full.level9unlocked = true;
    out.push_back({"allNineLevels", full});

    GameSaveData gaps;
    gaps.levelSaveDatas = {nullptr, level(2, 2, 0), nullptr, nullptr, level(5, 0, 0)};
    gaps.levelTempData = nullptr;
    // No list at all is a different value from an empty list and has to stay so after a round
    // trip.
    gaps.awardedTrophies.reset();
    gaps.currentLangId = engine::SystemLanguage::Chinese;
    gaps.lastLaunchTime = DotNetDateTime::fromTicks(0, DotNetDateTime::Kind::Utc);
    out.push_back({"nullLevelsNoTrophyList", gaps});

    // 300 slots: the long run of nulls needs the 32-bit run record.
    GameSaveData longRun;
    // resize fills the slots with null pointers. After the two assignments, slots 1 to 298 form
    // one run of 298 nulls.
    longRun.levelSaveDatas.resize(300);
    longRun.levelSaveDatas[0] = level(1, 1, 1);
    longRun.levelSaveDatas[299] = level(9, 9, 9);
    longRun.currentLangId = engine::SystemLanguage::Japanese;
    longRun.lastLaunchTime = DotNetDateTime::fromTicks(DotNetDateTime::kMaxTicks, DotNetDateTime::Kind::Utc);
    out.push_back({"longNullRun", longRun});

    GameSaveData shared;
    shared.levelSaveDatas = {level(1, 1, 0), level(2, 0, 1), level(3, 2, 2)};
    // Slot 2 and both temporary members point at one object, so a change through one of them is
    // seen through all three.
    shared.levelTempData = shared.levelSaveDatas[2];
    shared.levelTempPartData = shared.levelSaveDatas[2];
    shared.awardedTrophies = std::vector<int32_t>{};
    // The 19 ids run from 18 down to 0, so a reader that sorted them would fail the comparison.
    for (int32_t i = 0; i < 19; ++i) shared.awardedTrophies->push_back(18 - i);
    shared.currentLangId = engine::SystemLanguage::Unknown;
    shared.lastLaunchTime = sampleTime();
    out.push_back({"sharedLevelAndFullTrophies", shared});

    return out;
}

}  // namespace save_samples
