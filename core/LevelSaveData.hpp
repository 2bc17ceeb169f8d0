#pragma once
// One level's results: best per level in the save record, and the running
// totals of the level and of the part being played.

#include <cstdint>
#include <vector>

class LevelSaveData {
public:
    int32_t maxFlowerBlossom = 0;
    std::vector<int32_t> starts;   ///< star ids, each once
    std::vector<int32_t> puzzles;  ///< puzzle piece ids, each once
    int32_t collected = 0;
    int32_t collectTotal = 0;
    int32_t blackFishAim = 0;
    int32_t talkWithToad = 0;
    int32_t levelPassedNum = 0;

    friend bool operator==(const LevelSaveData&, const LevelSaveData&) = default;
};

/// Folds `right` into `left` and returns `left`: the counts add up, and ids of
/// `right` that `left` lacks are appended in `right`'s order.
LevelSaveData& operator+(LevelSaveData& left, const LevelSaveData& right);
inline LevelSaveData& operator+=(LevelSaveData& left, const LevelSaveData& right) { return left + right; }
