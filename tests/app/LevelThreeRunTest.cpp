// The autopilot plays level 3 from its first scene, headless: through the gate, the petals and
// the pipes, past the watched pool, through the charge, the lotus and the talk of the second
// scene, to the result screen; the saved record holds everything the level holds.

#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Files.hpp"

namespace fs = std::filesystem;

namespace {

TEST(LevelThreeRun, TheAutopilotFinishesBothScenesWithEverythingCollected) {
    fs::path data = fs::temp_directory_path() / ("rb-level3-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    app::Options o;
    o.scene = "level3_part1";
    o.headless = true;
    o.autoplay = true;
    o.seed = 13;
    o.frames = 40000;  // a bound: the run ends itself at the missing next level
    o.dataDir = data.string();
    engine::log::Capture logs;
    EXPECT_EQ(app::run(o, ""), 0);
    EXPECT_TRUE(logs.contains("autoplay: solved water pipes"));
    EXPECT_TRUE(logs.contains("autoplay: the charge took"));
    EXPECT_TRUE(logs.contains("autoplay: entered scene level3_part2"));
    EXPECT_TRUE(logs.contains("autoplay: the result screen is up"));
    EXPECT_TRUE(logs.contains("autoplay: end of available content at level4_part1"));
    for (const std::string& e : logs.errors()) {
        bool expected = e.find("Load exception:") != std::string::npos ||  // a fresh folder has no save
                        e.find("Scene 'level4_part1' couldn't be loaded") != std::string::npos;
        EXPECT_TRUE(expected) << e;
    }

    auto bytes = engine::files::readAll(data / "save.dat");
    ASSERT_TRUE(bytes);
    DecodeResult save = decodeSave(*bytes);
    ASSERT_TRUE(save.record) << save.error;
    ASSERT_GE(save.record->levelSaveDatas.size(), 3u);
    auto level3 = save.record->levelSaveDatas[2];
    ASSERT_TRUE(level3);
    EXPECT_EQ(level3->maxFlowerBlossom, 10);
    EXPECT_EQ(level3->puzzles.size(), 4u);
    EXPECT_EQ(level3->collectTotal, 17);
    EXPECT_EQ(level3->collected, level3->collectTotal) << "ten blossoms, three stars, four pieces";
    EXPECT_EQ(level3->levelPassedNum, 1);
    fs::remove_all(data);
}

}  // namespace
