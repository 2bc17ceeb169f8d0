// Level 7's first two scenes played by the autopilot: it climbs the currents, lights the first
// gate's three gears, matches the gecko's cards, wins the race upstream well inside its three
// minutes and carries everything it took on into the level's next scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Files.hpp"

namespace fs = std::filesystem;

namespace {

TEST(RaceUpstream, TheAutopilotClimbsBothScenesTakingEverythingAndWinsTheRaceInTime) {
    fs::path data = fs::temp_directory_path() / ("rb-race-upstream-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    app::Options o;
    o.scene = "level7_part1";
    o.headless = true;
    o.autoplay = true;
    o.seed = 7;
    o.frames = 30000;
    o.dataDir = data.string();
    // The run ends where these scenes hand over, whether the next scene is in this build or not.
    int watch = engine::SceneManager::addSceneLoaded([](engine::Scene& s) {
        if (s.name() == "level7_part3") engine::Engine::requestQuit(0);
    });
    engine::log::Capture logs;
    int code = app::run(o, "");
    engine::SceneManager::removeSceneLoaded(watch);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(logs.contains("autoplay: entered scene level7_part2"));
    EXPECT_TRUE(logs.contains("autoplay: solved gecko pairs"));
    EXPECT_FALSE(logs.contains("no iron gate")) << "both gates the scene script opens are there";
    for (const std::string& e : logs.errors()) {
        bool expected = e.find("Load exception:") != std::string::npos ||  // a fresh folder has no save
                        e.find("Scene 'level7_part3' couldn't be loaded") != std::string::npos;
        EXPECT_TRUE(expected) << e;
    }

    // The race's exit saved the level so far: no result screen, no level record yet.
    auto bytes = engine::files::readAll(data / "save.dat");
    ASSERT_TRUE(bytes);
    DecodeResult save = decodeSave(*bytes);
    ASSERT_TRUE(save.record) << save.error;
    const GameSaveData& s = *save.record;
    EXPECT_LE(s.level7Part2Seconds, 180) << "inside the time the race allows";
    EXPECT_GT(s.level7Part2Seconds, 20);
    EXPECT_TRUE(s.levelSaveDatas.size() < 7 || !s.levelSaveDatas[6]) << "the level is not over yet";
    ASSERT_TRUE(s.levelTempData);
    const LevelSaveData& level = *s.levelTempData;
    EXPECT_EQ(level.maxFlowerBlossom, 4);
    auto sorted = [](std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(level.starts), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(sorted(level.puzzles), (std::vector<int32_t>{1, 2, 3}));
    fs::remove_all(data);
}

}  // namespace
