#pragma once
// The set-up the game's behaviour tests share: the game's types registered once (with the
// shipped assets as the asset root), the game's statics cleared, a data folder of the test's
// own and a fresh save, already loaded. Header-only: test programs of the game link the app.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "input/MenuInput.hpp"
#include "support/EngineTest.hpp"

namespace testing_support {

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        static const bool registered = [] {
            engine::assets().setRoot(RB_SOURCE_ASSETS);
            app::registerAll();
            return true;
        }();
        (void)registered;
        EngineTest::SetUp();
        Const::resetForTests();
        MenuInput::resetForTests();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        // Parameterised tests are named "Suite/Name/0": one folder, not a tree left behind.
        std::replace(name.begin(), name.end(), '/', '-');
        dataDir_ = std::filesystem::temp_directory_path() / ("rb-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::Paths::init(dataDir_.string());
        GameSaveData::current = GameSaveData::fresh(engine::SystemLanguage::English);
        Const::isSaveLoaded = true;
    }

    void TearDown() override {
        MenuInput::resetForTests();
        EngineTest::TearDown();
        Const::resetForTests();
        std::filesystem::remove_all(dataDir_);
    }

    /// This test's own data folder (the save file and settings go there).
    std::filesystem::path dataDir_;
};

}  // namespace testing_support
