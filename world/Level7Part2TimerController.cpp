#include "world/Level7Part2TimerController.hpp"

#include <memory>

#include "core/GameSaveData.hpp"
#include "core/SaturatingCount.hpp"
#include "engine/core/Object.hpp"
#include "fish/FishController.hpp"

void Level7Part2TimerController::Awake() {
    GameSaveData::current.level7Part2Seconds = 0;
    // Looked up at the counts, since the fish may be loaded after the timer, and kept, since the
    // exit switches the fish off.
    auto fish = std::make_shared<engine::Handle<engine::Object>>();
    InvokeRepeating(
        "count",
        [fish] {
            if (!*fish)
                *fish = engine::Handle<engine::Object>(engine::Object::Find("#fish_zhuyu/#fish_zhuyu"));
            // The race is over at the exit: the fade into the next scene is not racing.
            auto* controller = fish->get() ? fish->get()->GetComponent<FishController>() : nullptr;
            if (controller && controller->isPass) return;
            saturatingIncrease(GameSaveData::current.level7Part2Seconds);
        },
        0, 1);
}
