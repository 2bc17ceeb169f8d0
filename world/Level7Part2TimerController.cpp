#include "world/Level7Part2TimerController.hpp"

#include "core/GameSaveData.hpp"
#include "core/SaturatingCount.hpp"

void Level7Part2TimerController::Awake() {
    GameSaveData::current.level7Part2Seconds = 0;
    InvokeRepeating(
        "count", [] { saturatingIncrease(GameSaveData::current.level7Part2Seconds); }, 0, 1);
}
