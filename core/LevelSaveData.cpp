/*
 * Merges one level record into another in place: counts go through saturatingIncrease, id lists
 * take in what they lack.
 */
#include "core/LevelSaveData.hpp"

#include <algorithm>

#include "core/SaturatingCount.hpp"

namespace {

void appendMissing(std::vector<int32_t>& into, const std::vector<int32_t>& from) {
    // Copy first: `from` may be `into` itself when a record is added to itself.
    const std::vector<int32_t> ids = from;
    // The search covers ids appended by earlier rounds too, so repeats inside `from` also
    // collapse: {1, 2} with {2, 3, 3} becomes {1, 2, 3}.
    for (int32_t id : ids)
        if (std::find(into.begin(), into.end(), id) == into.end()) into.push_back(id);
}

}  // namespace

LevelSaveData& operator+(LevelSaveData& left, const LevelSaveData& right) {
    saturatingIncrease(left.maxFlowerBlossom, right.maxFlowerBlossom);
    appendMissing(left.starts, right.starts);
    appendMissing(left.puzzles, right.puzzles);
    saturatingIncrease(left.collected, right.collected);
    saturatingIncrease(left.collectTotal, right.collectTotal);
    saturatingIncrease(left.blackFishAim, right.blackFishAim);
    saturatingIncrease(left.talkWithToad, right.talkWithToad);
    saturatingIncrease(left.levelPassedNum, right.levelPassedNum);
    return left;
}
