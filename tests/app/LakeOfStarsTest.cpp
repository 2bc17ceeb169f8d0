// The lake of stars played by the autopilot from a fresh data folder: the big white fish leads
// to every white fish and every white flower in turn, everything is taken, and leaving for the
// last level unlocks it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Files.hpp"
#include "fish/BlackFishController.hpp"
#include "world/Level8WhiteGuide.hpp"

namespace fs = std::filesystem;

namespace {

TEST(LakeOfStars, TheWhiteGuideShowsEveryFishAndFlowerAndTheAutopilotTakesEverything) {
    fs::path data = fs::temp_directory_path() / ("rb-lake-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    app::Options o;
    o.scene = "level8";
    o.headless = true;
    o.autoplay = true;
    o.seed = 5;
    o.frames = 30 * 60 * 10;  // a bound: the autopilot leaves in about five minutes of game time
    o.dataDir = data.string();
    // Whom the guide showed the way to (the holder of each white fish, the root of each flower),
    // and how close it came back to the player between two showings.
    std::set<std::string> shown;
    float closestToPlayer = 1e9f;
    engine::Engine::addHook(engine::FramePhase::EndOfFrame, "lake-watch", [&] {
        engine::Object* holder = engine::Object::Find("WhiteFishGuide");
        auto* guide = holder ? holder->GetComponent<Level8WhiteGuide>() : nullptr;
        BlackFishController* fish = guide ? guide->whiteFishController.get() : nullptr;
        if (!fish || fish->destinationArray.size() < 2) return;
        engine::Object* target = fish->destinationArray[1].get();
        engine::Object* player = fish->destinationArray[0].get();
        if (target && target->transform().parent())
            shown.insert(target->transform().parent()->gameObject().name());
        if (player)
            closestToPlayer =
                std::min(closestToPlayer, engine::Vec2::distance(fish->transform().position().xy(),
                                                                 player->transform().position().xy()));
    });
    // The run ends where the lake hands over, whether level 9 is in this build or not.
    bool lastLevelReached = false;
    int watch = engine::SceneManager::addSceneLoaded([&](engine::Scene& s) {
        if (s.name() != "level9") return;
        lastLevelReached = true;
        engine::Engine::requestQuit(0);
    });
    engine::log::Capture logs;
    int code = app::run(o, "");
    engine::Engine::removeHook("lake-watch");
    engine::SceneManager::removeSceneLoaded(watch);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(lastLevelReached || logs.contains("autoplay: end of available content at level9"));
    EXPECT_EQ(shown, (std::set<std::string>{"SmallFish_white1", "SmallFish_white2", "SmallFish_white3",
                                            "SmallFish_white4", "Flower_white1", "Flower_white2",
                                            "Flower_white3", "Flower_white4"}));
    EXPECT_LT(closestToPlayer, 3.0f) << "the guide swims back to the player";
    for (const std::string& e : logs.errors()) {
        bool expected = e.find("Load exception:") != std::string::npos ||  // a fresh folder has no save
                        e.find("Scene 'level9' couldn't be loaded") != std::string::npos;
        EXPECT_TRUE(expected) << e;
    }

    auto bytes = engine::files::readAll(data / "save.dat");
    ASSERT_TRUE(bytes);
    DecodeResult save = decodeSave(*bytes);
    ASSERT_TRUE(save.record) << save.error;
    ASSERT_GE(save.record->levelSaveDatas.size(), 9u);
    auto lake = save.record->levelSaveDatas[7];
    ASSERT_TRUE(lake);
    EXPECT_EQ(lake->collectTotal, 15);
    EXPECT_EQ(lake->collected, 15);
    EXPECT_EQ(lake->maxFlowerBlossom, 7);
    EXPECT_EQ(lake->talkWithToad, 1);
    auto sorted = [](std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(lake->starts), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(sorted(lake->puzzles), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(save.record->level9unlocked);
    ASSERT_TRUE(save.record->levelSaveDatas[8]);
    fs::remove_all(data);
}

}  // namespace
