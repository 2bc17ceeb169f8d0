#include "world/Level7Part2TimerController.hpp"

#include "core/GameSaveData.hpp"

void Level7Part2TimerController::Awake() {
    GameSaveData::current.level7Part2Seconds = 0;
    InvokeRepeating(
        "count", [] { GameSaveData::current.level7Part2Seconds += 1; }, 0, 1);
}
