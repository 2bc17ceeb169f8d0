// The command line: good options parse, bad ones give one clear line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/App.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/DiskCache.hpp"

namespace {

// Checks the parser and the run apart: argument lists go to app::parseOptions, while Options
// filled in by hand go straight to app::run. The parser's result is tested before it is
// dereferenced, and on refusal the reason is read from the caller's error string. The tests that
// run the game use temporary folders with the process id in their names, so test processes running
// side by side do not share one.
TEST(CommandLine, OptionsParse) {
    std::string error;
    auto o = app::parseOptions({"--scene", "level1_part1", "--headless", "--frames", "300", "--seed", "7",
                                "--screenshot", "out", "--every", "30", "--autoplay", "--data-dir", "/tmp/x"},
                               error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "level1_part1");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 300);
    EXPECT_EQ(o->seed.value(), 7u);
    EXPECT_EQ(o->screenshotDir, "out");
    EXPECT_EQ(o->every, 30);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->dataDir, "/tmp/x");
}

TEST(CommandLine, BadOptionsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is a fragment searched for in the error, so the wording around it may change.
    // The seed case is a range check: 99999999999 is all digits but exceeds 4294967295, the
    // largest 32-bit unsigned value.
    const Case cases[] = {
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "ten"}, "needs a whole number"},
        {{"--frames", "-3"}, "needs a whole number"},
        {{"--every", "0"}, "from 1"},
        {{"--seed", "99999999999"}, "to 4294967295"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--scene", "--headless"}, "option --scene needs a value"},
        {{"save"}, "save needs"},
        {{"save", "import"}, "usage"},
        {{"--scene", ""}, "option --scene needs a value, not an empty text"},
        {{"--screenshot", ""}, "option --screenshot needs a value, not an empty text"},
        {{"--data-dir", ""}, "option --data-dir needs a value, not an empty text"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(app::parseOptions(c.args, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(CommandLine, FoldersThatCannotServeEndWithStatusTwo) {
    const auto dir = std::filesystem::temp_directory_path() / ("rb-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "empty");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before any run looks at it.
    std::ofstream(dir / "file") << "not a folder";
    struct Case {
        const char* what;
        app::Options options;
    };
    Case cases[] = {{"a data folder that is a file", {}}, {"an assets folder without the game", {}}};
    cases[0].options.dataDir = (dir / "file").string();
    // Unlike the first case, this path is free to become a data folder, which leaves the empty
    // assets folder as the reason to stop.
    cases[1].options.dataDir = (dir / "data").string();
    cases[1].options.assetsDir = (dir / "empty").string();
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.options.headless = true;
        // Bounds the run to one frame should it start after all.
        c.options.frames = 1;
        EXPECT_EQ(app::run(c.options, ""), 2);
    }
    std::filesystem::remove_all(dir);
}

// Tests and tools run the game many times in one process, each in a data folder they remove
// afterwards: nothing may go on writing there once the run is over and recreate it.
TEST(CommandLine, ARunLeavesNothingWritingIntoItsDataFolder) {
    const auto dir = std::filesystem::temp_directory_path() / ("rb-cli-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::resetForTests();
    app::Options o;
    o.headless = true;
    o.noAudio = true;
    o.frames = 2;
    o.seed = 1;
    o.dataDir = dir.string();
    EXPECT_EQ(app::run(o, ""), 0);
    // Shows that the run really used this folder; otherwise its absence at the end would prove
    // nothing.
    EXPECT_TRUE(std::filesystem::exists(dir / "cache"));
    std::filesystem::remove_all(dir);

    const uint8_t bytes[] = {1, 2, 3};
    // The store and the warning come after the folder is removed, because either could bring it
    // back if it still pointed there.
    engine::DiskCache::store("svg", "a picture rasterised late", bytes);
    engine::log::warning("a line logged after the run");
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(CommandLine, SaveCommandsTakeTheirFiles) {
    std::string error;
    auto show = app::parseOptions({"save", "show", "a.dat"}, error);
    ASSERT_TRUE(show);
    EXPECT_EQ(show->command, (std::vector<std::string>{"save", "show", "a.dat"}));
    auto import = app::parseOptions({"save", "import", "a.json", "b.dat"}, error);
    ASSERT_TRUE(import);
    // The command keeps its leading word: save, import and the two files make 4.
    EXPECT_EQ(import->command.size(), 4u);
}

}  // namespace
