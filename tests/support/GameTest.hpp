#pragma once
// The set-up the game's behaviour tests share: the game's types registered once (with the
// shipped assets as the asset root), the game's statics cleared, a data folder of the test's
// own and a fresh save, already loaded; and builders of the pieces many tests need (the save
// manager, the main fish, partner fish). Header-only: test programs of the game link the app.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Object.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "fish/FishController.hpp"
#include "fish/SmallFishController.hpp"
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
        app::resetForTests();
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
        EngineTest::TearDown();
        app::resetForTests();
        std::filesystem::remove_all(dataDir_);
    }

    /// The save manager of a level scene (zero-based level and part).
    GameDataManager& manager(int level, int part = 0) {
        engine::Object* o = engine::Object::create("GameDataManager", &scene());
        o->SetActive(false);
        auto& m = o->AddComponent<GameDataManager>();
        m.levelNumber = level;
        m.partNumber = part;
        o->SetActive(true);
        return m;
    }

    /// The main fish "#fish_zhuyu/#fish_zhuyu" on a weightless, drag-free body; `configure`
    /// runs before it wakes.
    FishController& mainFish(engine::Vec2 at = {0, 0},
                             const std::function<void(FishController&)>& configure = nullptr) {
        engine::Object* root = engine::Object::create("#fish_zhuyu", &scene());
        engine::Object* o = engine::Object::create("#fish_zhuyu", &scene(), &root->transform());
        o->setTag("MainFish");
        FishController& fish = swimmer<FishController>(*o, at, engine::Color::white());
        if (configure) configure(fish);
        o->SetActive(true);
        return fish;
    }

    /// A partner fish of that name and colour on a weightless, drag-free body.
    SmallFishController& partnerFish(engine::Vec2 at, const std::string& name = "smallFish_red",
                                     engine::Color colour = engine::Color::white()) {
        engine::Object* o = engine::Object::create(name, &scene());
        o->setTag("SmallFish");
        SmallFishController& fish = swimmer<SmallFishController>(*o, at, colour);
        o->SetActive(true);
        return fish;
    }

    /// This test's own data folder (the save file and settings go there).
    std::filesystem::path dataDir_;

private:
    // The object stays inactive: the caller wakes it once it is set up.
    template <class Fish>
    static Fish& swimmer(engine::Object& o, engine::Vec2 at, engine::Color colour) {
        o.SetActive(false);
        o.transform().setPosition(engine::Vec3{at, 0});
        auto& rb = o.AddComponent<engine::Rigidbody2D>();
        rb.linearDrag = 0;
        rb.freezeRotation = true;
        o.AddComponent<engine::CircleCollider2D>().radius = 0.1f;
        o.AddComponent<engine::SpriteRenderer>().color = colour;
        return o.AddComponent<Fish>();
    }
};

}  // namespace testing_support
