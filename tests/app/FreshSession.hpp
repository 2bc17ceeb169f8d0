#pragma once
// Each app::run in one test program is a new game session: nothing of the previous run's
// record, input schemes or gamepad adapter stays in memory (a real run is its own process).

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "input/MenuInput.hpp"
#include "input/PadloomTest.hpp"
#include "menus/LanguageManager.hpp"

inline void freshSession() {
    Const::resetForTests();
    MenuInput::resetForTests();
    PadloomTest::resetForTests();
    LanguageManager::resetForTests();
    GameSaveData::current = GameSaveData();
}
