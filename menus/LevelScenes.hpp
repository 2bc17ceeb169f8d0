#pragma once
// The first scene of each level, by zero-based level number: where the level
// select starts a level and where a restart goes back to.

#include <array>
#include <cstdint>
#include <string>

inline constexpr std::array<const char*, 9> kLevelSceneNames = {
    "level1_part1", "level2",       "level3_part1", "level4_part1", "level5",
    "level6_DAQ",   "level7_part1", "level8",       "level9",
};

/// The first scene of a zero-based level; empty outside the table.
inline std::string levelSceneName(int32_t level) {
    return level >= 0 && level < static_cast<int32_t>(kLevelSceneNames.size())
               ? kLevelSceneNames[static_cast<size_t>(level)]
               : std::string();
}
