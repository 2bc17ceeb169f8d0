#pragma once
// What both level-select forms do the same way: tint the camera with the level's
// colour, remember the browsed level in the save manager, start a level, and
// dress a level entry (lock, stars, title) for its state.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "menus/LevelSelectRules.hpp"

namespace engine {
class Sprite;
}

namespace level_select {

/// Seconds the camera takes to reach a level's colour.
inline constexpr float kColourFade = 1;

/// Tweens the main camera's background to the zero-based level's colour (real time).
void tintCamera(int32_t level);
/// Writes the chosen level into "GameDataManager" (none: nothing).
void chooseLevel(int32_t level);
/// A fresh record for the level about to run, then the fade to its first scene.
void startLevel(int32_t level);

/// Whether the zero-based level's first scene is in this build. A level that is not yet is shown
/// locked and "coming soon", so the pages follow the build as levels land.
bool levelInBuild(int32_t level);
/// The state an entry shows: levelEntryState, locked for a level not in the build.
LevelEntryState shownState(LevelSelectForm form, int32_t level, const GameSaveData& save);
/// The key of the text a level not in the build shows.
inline constexpr const char* kComingSoon = "敬请期待";

/// One level entry as the scene holds it.
struct Entry {
    engine::Object* lock = nullptr;
    std::vector<engine::Object*> stars;
};

/// Shows or hides the lock and the stars for the state and sets the won stars' pictures.
/// Throws std::runtime_error when a star has no image to show its picture on.
void dressEntry(const Entry& entry, LevelEntryState state, int32_t levelNumber, size_t wonCount,
                const std::shared_ptr<engine::Sprite>& whiteStar,
                const std::shared_ptr<engine::Sprite>& yellowStar);

}  // namespace level_select
