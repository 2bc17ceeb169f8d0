#include "core/LevelSaveData.hpp"

#include <algorithm>

namespace {

void appendMissing(std::vector<int32_t>& into, const std::vector<int32_t>& from) {
    // Copy first: `from` may be `into` itself when a record is added to itself.
    const std::vector<int32_t> ids = from;
    for (int32_t id : ids)
        if (std::find(into.begin(), into.end(), id) == into.end()) into.push_back(id);
}

}  // namespace

LevelSaveData& operator+(LevelSaveData& left, const LevelSaveData& right) {
    left.maxFlowerBlossom += right.maxFlowerBlossom;
    appendMissing(left.starts, right.starts);
    appendMissing(left.puzzles, right.puzzles);
    left.collected += right.collected;
    left.collectTotal += right.collectTotal;
    left.blackFishAim += right.blackFishAim;
    left.talkWithToad += right.talkWithToad;
    left.levelPassedNum += right.levelPassedNum;
    return left;
}
