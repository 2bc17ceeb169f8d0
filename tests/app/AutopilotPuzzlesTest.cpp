// The autopilot plays the puzzle showcase headless through the input layer: it opens each spot,
// solves each panel, and leaves the river once the part has counted all four wins.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "engine/core/Log.hpp"

namespace fs = std::filesystem;

namespace {

TEST(AutopilotPuzzles, SolvesEveryPuzzleOfTheShowcaseAndLeaves) {
    fs::path data = fs::temp_directory_path() / ("rb-puzzles-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    app::Options o;
    o.scene = "puzzle_showcase";
    o.headless = true;
    o.autoplay = true;
    o.seed = 5;
    o.frames = 30000;  // a bound: the run ends itself at the end of the showcase
    o.dataDir = data.string();
    engine::log::Capture logs;
    int code = app::run(o, "");
    EXPECT_EQ(code, 0);
    for (const char* kind : {"tree melody", "water pipes", "gecko pairs", "talk"})
        EXPECT_TRUE(logs.contains(std::string("autoplay: solved ") + kind)) << kind;
    for (const char* spot : {"TreeSpot", "PipeSpot", "PairSpot", "ToadSpot"})
        EXPECT_TRUE(logs.contains(std::string("puzzle: ") + spot + " won")) << spot;
    EXPECT_TRUE(logs.contains("autoplay: end of available content at puzzle_showcase_end"));
    fs::remove_all(data);
}

}  // namespace
