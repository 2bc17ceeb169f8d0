// Level four played on its own by the autopilot: the toad, the singing tree's roots, the drop the
// partner fish will not cross and the black fish's pool below; the saved record holds the whole
// budget of the level, so its 100 % is reachable.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Files.hpp"
#include "world/LevelPassController.hpp"

namespace fs = std::filesystem;

namespace {

TEST(Level4Play, TheAutopilotTakesEveryFlowerStarPieceAndTheToadTalk) {
    fs::path data = fs::temp_directory_path() / ("rb-level4-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    app::Options o;
    o.scene = "level4_part1";
    o.headless = true;
    o.autoplay = true;
    o.seed = 7;
    o.frames = 40000;  // a bound: the run ends itself when it asks for the next level
    o.dataDir = data.string();
    engine::log::Capture logs;
    EXPECT_EQ(app::run(o, ""), 0);
    for (const char* line :
         {"puzzle: ToadSpot won", "puzzle: TreeSpot won", "autoplay: the result screen is up"})
        EXPECT_TRUE(logs.contains(line)) << line;

    auto bytes = engine::files::readAll(data / "save.dat");
    ASSERT_TRUE(bytes);
    DecodeResult save = decodeSave(*bytes);
    ASSERT_TRUE(save.record) << save.error;
    ASSERT_GE(save.record->levelSaveDatas.size(), 4u);
    auto record = save.record->levelSaveDatas[3];
    ASSERT_TRUE(record);
    EXPECT_EQ(record->collectTotal, LevelPassController::collectTotals[3]);
    EXPECT_EQ(record->collected, record->collectTotal);
    EXPECT_EQ(record->maxFlowerBlossom, 3);
    EXPECT_EQ(record->talkWithToad, 1);
    EXPECT_EQ(record->levelPassedNum, 1);
    auto holds = [](const auto& list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    for (int id : {1, 2, 3, 4}) EXPECT_TRUE(holds(record->starts, id)) << "star " << id;  // 4: completion
    for (int id : {1, 2, 3, 4}) EXPECT_TRUE(holds(record->puzzles, id)) << "piece " << id;
    fs::remove_all(data);
}

}  // namespace
