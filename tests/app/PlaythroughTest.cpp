// The autopilot plays level 1 from a fresh data folder, headless, to the end of
// the content that exists, and the save file holds the level's result.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Files.hpp"

namespace fs = std::filesystem;

namespace {

TEST(Playthrough, TheAutopilotFinishesLevelOne) {
    fs::path data = fs::temp_directory_path() / ("rb-playthrough-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app::Options o;
    o.scene = "level1_part1";
    o.headless = true;
    o.autoplay = true;
    o.seed = 11;
    o.frames = 60000;  // a bound, not a target: the run ends itself at the end of the content
    o.dataDir = data.string();
    engine::log::Capture logs;
    int code = app::run(o, "");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(logs.contains("autoplay: end of available content at level2"));
    for (const std::string& e : logs.errors()) {
        bool expected = e.find("Load exception:") != std::string::npos ||  // a fresh folder has no save
                        e.find("Scene 'level2' couldn't be loaded") != std::string::npos;
        EXPECT_TRUE(expected) << e;
    }

    auto bytes = engine::files::readAll(data / "save.dat");
    ASSERT_TRUE(bytes);
    DecodeResult save = decodeSave(*bytes);
    ASSERT_TRUE(save.record) << save.error;
    ASSERT_GE(save.record->levelSaveDatas.size(), 1u);
    auto level1 = save.record->levelSaveDatas[0];
    ASSERT_TRUE(level1);
    EXPECT_EQ(level1->maxFlowerBlossom, 8);
    EXPECT_EQ(level1->starts, (std::vector<int32_t>{1}));
    EXPECT_EQ(level1->levelPassedNum, 1);
    fs::remove_all(data);
}

}  // namespace

namespace {

TEST(Playthrough, FromTheBootThroughTheTitleAndMenuIntoLevelOne) {
    fs::path data = fs::temp_directory_path() / ("rb-playthrough-boot-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 3;
    o.frames = 60000;
    o.dataDir = data.string();
    engine::log::Capture logs;
    EXPECT_EQ(app::run(o, ""), 0);
    for (const char* scene : {"Logo0", "LogoScene", "LevelSelectScene2", "level1_part1", "level1_part3"})
        EXPECT_TRUE(logs.contains(std::string("autoplay: entered scene ") + scene)) << scene;
    EXPECT_TRUE(logs.contains("autoplay: end of available content at level2"));
    fs::remove_all(data);
}

}  // namespace
