// Level 5 played alone by the autopilot from a fresh data folder: through its three iron gates,
// past both black fish unseen, the white fish's talk taken, out to the result screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Files.hpp"
#include "world/LevelPassController.hpp"

namespace fs = std::filesystem;

namespace {

TEST(Level5Playthrough, TheAutopilotTakesEverythingUnseenAndLeavesForLevelSix) {
    fs::path data = fs::temp_directory_path() / ("rb-level5-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    app::Options o;
    o.scene = "level5";
    o.headless = true;
    o.autoplay = true;
    o.seed = 5;
    o.frames = 40000;  // a bound: the run ends itself when it asks for the next level
    o.dataDir = data.string();
    engine::log::Capture logs;
    EXPECT_EQ(app::run(o, ""), 0);
    EXPECT_TRUE(logs.contains("autoplay: solved talk"));
    EXPECT_TRUE(logs.contains("autoplay: the result screen is up"));
    EXPECT_TRUE(logs.contains("autoplay: end of available content at level6_DAQ"));
    EXPECT_FALSE(logs.contains("no iron gate")) << "every gate the level script opens is in the scene";

    auto bytes = engine::files::readAll(data / "save.dat");
    ASSERT_TRUE(bytes);
    DecodeResult save = decodeSave(*bytes);
    ASSERT_TRUE(save.record) << save.error;
    ASSERT_GE(save.record->levelSaveDatas.size(), 5u);
    auto record = save.record->levelSaveDatas[4];
    ASSERT_TRUE(record);
    EXPECT_EQ(record->collectTotal, LevelPassController::collectTotals[4]);
    EXPECT_EQ(record->collected, record->collectTotal) << "3 blossoms, 3 stars, 4 pieces and the talk";
    EXPECT_EQ(record->talkWithToad, 1);
    EXPECT_EQ(record->levelPassedNum, 1);
    EXPECT_NE(std::find(record->starts.begin(), record->starts.end(), 4), record->starts.end());
    EXPECT_EQ(save.record->hasNeverBeenShocked5, 1) << "no black fish saw the main fish";
    fs::remove_all(data);
}

}  // namespace
