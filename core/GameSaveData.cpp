/*
 * Holds the record in use, builds a new player's record and compares two records. Level records
 * sit behind shared pointers, so equality goes through sameLevel, which looks at their contents.
 * The comparison lists the members by hand: a member added to the class must be added there too,
 * or a difference in it goes unnoticed.
 */
#include "core/GameSaveData.hpp"

#include <bit>

GameSaveData GameSaveData::current;

GameSaveData GameSaveData::fresh(engine::SystemLanguage deviceLanguage,
                                 std::chrono::system_clock::time_point now) {
    // The member initialisers supply the rest: skin 0 unlocked, an empty award list and two empty
    // running level records.
    GameSaveData record;
    record.lastLaunchTime = DotNetDateTime::fromSystemClock(now);
    record.currentLangId = deviceLanguage;
    return record;
}

namespace {

bool sameLevel(const std::shared_ptr<LevelSaveData>& a, const std::shared_ptr<LevelSaveData>& b) {
    // Two nulls are equal and a null never equals a record, so both pointers are valid at the
    // dereference.
    if (!a || !b) return !a && !b;
    return *a == *b;
}

}  // namespace

bool operator==(const GameSaveData& a, const GameSaveData& b) {
    // The sizes must match first, as the loop indexes both lists by one counter.
    if (a.levelSaveDatas.size() != b.levelSaveDatas.size()) return false;
    for (size_t i = 0; i < a.levelSaveDatas.size(); ++i)
        if (!sameLevel(a.levelSaveDatas[i], b.levelSaveDatas[i])) return false;
    // Floats compare by bits so that a record equals its own round trip even with a NaN in it.
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    // Comparing bits also means that 0.0 and -0.0 count as different.
    return sameLevel(a.levelTempData, b.levelTempData) &&
           sameLevel(a.levelTempPartData, b.levelTempPartData) && a.skinUnlock == b.skinUnlock &&
           a.completeTimes == b.completeTimes && a.dodgeBlackAttack == b.dodgeBlackAttack &&
           a.level7WorldEdge == b.level7WorldEdge && a.level2NeverBeLooked == b.level2NeverBeLooked &&
           a.level5NeverBeLooked == b.level5NeverBeLooked &&
           a.hasNeverBeenShocked2 == b.hasNeverBeenShocked2 &&
           a.hasNeverBeenShocked5 == b.hasNeverBeenShocked5 && a.attackedTimes == b.attackedTimes &&
           a.level7Part2Seconds == b.level7Part2Seconds && a.talkWithToadTimes == b.talkWithToadTimes &&
           a.smallFishLinkedTimes == b.smallFishLinkedTimes &&
           a.colideWithStoneTimes == b.colideWithStoneTimes && bits(a.staySeconds) == bits(b.staySeconds) &&
           bits(a.swimDistance) == bits(b.swimDistance) && a.totalPlayedSeconds == b.totalPlayedSeconds &&
           a.lastLaunchTime == b.lastLaunchTime && a.touchBlossomFlower == b.touchBlossomFlower &&
           a.attackedByShocked == b.attackedByShocked && a.level6NeverBeShocked == b.level6NeverBeShocked &&
           a.currentLevelNumber == b.currentLevelNumber && a.currentSkinId == b.currentSkinId &&
           a.currentLangId == b.currentLangId && a.awardedTrophies == b.awardedTrophies &&
           a.level9unlocked == b.level9unlocked;
}
