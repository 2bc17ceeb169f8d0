/*
 * setupVibration first stops the player's waiting routine, then starts repeatVibration on the
 * Instance() component if a motor is nonzero. The routine sends its request once, after the delay;
 * the first request itself is not sent here.
 */
#include "input/GamepadManager.hpp"

#include <string>

#include "core/Const.hpp"
#include "engine/core/Log.hpp"

GamepadManager& GamepadManager::Instance() {
    if (GamepadManager* m = _instance.get(); m && !m->isDestroyed()) return *m;
    engine::Object* o = engine::Object::create("GamepadManager");
    GamepadManager& m = o->AddComponent<GamepadManager>();
    _instance = &m;
    return m;
}

void GamepadManager::setupVibration(int32_t playerId, int32_t leftMotor, int32_t rightMotor) {
    if (!pending_) pending_.emplace();
    if (playerId < 0 || playerId >= kPlayers) {
        engine::log::warning("GamepadManager: no vibration slot for player " + std::to_string(playerId));
        return;
    }
    auto& slot = (*pending_)[static_cast<size_t>(playerId)];
    if (slot) {
        // Stopping the old routine first keeps one repeat per player, so an older request cannot
        // fire after a newer one.
        engine::routines::stop(slot);
        slot = engine::RoutineHandle();
    }
    if (leftMotor != 0 || rightMotor != 0)
        slot = Instance().StartCoroutine(Instance().repeatVibration(playerId, leftMotor, rightMotor));
}

engine::Routine GamepadManager::repeatVibration(int32_t playerId, int32_t leftMotor, int32_t rightMotor) {
    co_await engine::wait(kRepeatDelay);
    Const::PadSetVibration(playerId, leftMotor, rightMotor);
}

void GamepadManager::resetForTests() {
    _instance.reset();
    pending_.reset();
}
