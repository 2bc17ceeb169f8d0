#pragma once
// The one save record of the player: results per level, the running level
// totals, unlocked skins, awarded achievements, settings and the counters the
// achievement rules read. Members stay in this order: the save file lists them so.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/DotNetDateTime.hpp"
#include "core/LevelSaveData.hpp"
#include "engine/core/SystemLanguage.hpp"

class GameSaveData {
public:
    static constexpr int32_t cntSkinUnlock = 9;

    /// The record in use for the whole run.
    static GameSaveData current;

    /// Indexed by zero-based level number; null for a level not passed. Entries
    /// may share one record, as the references in a loaded file may.
    std::vector<std::shared_ptr<LevelSaveData>> levelSaveDatas;
    std::shared_ptr<LevelSaveData> levelTempData = std::make_shared<LevelSaveData>();
    std::shared_ptr<LevelSaveData> levelTempPartData = std::make_shared<LevelSaveData>();
    std::array<int32_t, cntSkinUnlock> skinUnlock{1, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t completeTimes = 0;
    int32_t dodgeBlackAttack = 0;
    bool level7WorldEdge = false;
    bool level2NeverBeLooked = false;
    bool level5NeverBeLooked = false;
    int32_t hasNeverBeenShocked2 = 0;
    int32_t hasNeverBeenShocked5 = 0;
    int32_t attackedTimes = 0;
    int32_t level7Part2Seconds = 0;
    int32_t talkWithToadTimes = 0;
    int32_t smallFishLinkedTimes = 0;
    int32_t colideWithStoneTimes = 0;
    float staySeconds = 0;   ///< seconds
    float swimDistance = 0;  ///< world units
    int32_t totalPlayedSeconds = 0;
    DotNetDateTime lastLaunchTime;
    int32_t touchBlossomFlower = 0;
    int32_t attackedByShocked = 0;
    bool level6NeverBeShocked = false;
    int32_t currentLevelNumber = 0;
    int32_t currentSkinId = 0;
    engine::SystemLanguage currentLangId = engine::SystemLanguage::Unknown;
    /// Award order, no repeats; none when a loaded file had no list.
    std::optional<std::vector<int32_t>> awardedTrophies = std::vector<int32_t>{};
    bool level9unlocked = false;

    /// A new player's record: skin 0 unlocked, the device's language, created `now` (UTC).
    static GameSaveData fresh(engine::SystemLanguage deviceLanguage,
                              std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    /// Compares the level records by value, not by pointer.
    friend bool operator==(const GameSaveData& a, const GameSaveData& b);
};
