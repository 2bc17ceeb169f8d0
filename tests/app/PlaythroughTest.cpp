// The autopilot plays level 1 from a fresh data folder, headless, to the end of
// the content that exists, and the save file holds the level's result.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Files.hpp"
#include "menus/ResultMenuController.hpp"

namespace fs = std::filesystem;
using engine::json;

namespace {

TEST(Playthrough, TheAutopilotFinishesLevelOne) {
    fs::path data = fs::temp_directory_path() / ("rb-playthrough-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    app::Options o;
    o.scene = "level1_part1";
    o.headless = true;
    o.autoplay = true;
    o.seed = 11;
    o.frames = 60000;  // a bound, not a target: the run ends itself at the end of the content
    o.dataDir = data.string();
    // What the result screen showed: how far its bar counted and how many stars lit.
    float counted = 0;
    size_t starsLit = 0;
    engine::Engine::addHook(engine::FramePhase::EndOfFrame, "result-watch", [&] {
        engine::Object* panel = engine::Object::Find("Canvas/ResultMenu");
        auto* result = panel ? panel->GetComponent<ResultMenuController>() : nullptr;
        if (!result) return;
        counted = std::max(counted, result->currentPercent);
        size_t lit = 0;
        for (const auto& star : result->stars) lit += star && star->activeSelf() ? 1 : 0;
        starsLit = std::max(starsLit, lit);
    });
    engine::log::Capture logs;
    int code = app::run(o, "");
    engine::Engine::removeHook("result-watch");
    EXPECT_EQ(code, 0);
    EXPECT_GE(counted, 0.99f) << "all eight flowers of the level open: the bar counts to the end";
    EXPECT_EQ(starsLit, 1u) << "the completion star";
    EXPECT_TRUE(logs.contains("autoplay: the result screen is up"));
    EXPECT_TRUE(logs.contains("autoplay: entered scene level1_end"));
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
    EXPECT_EQ(level1->starts, (std::vector<int32_t>{1, 4})) << "star 1 and the completion star";
    EXPECT_EQ(level1->collected, level1->collectTotal);
    EXPECT_EQ(level1->collectTotal, 8);
    EXPECT_EQ(level1->levelPassedNum, 1);
    fs::remove_all(data);
}

}  // namespace

namespace {

TEST(Playthrough, FromTheBootThroughTheTitleAndMenuIntoLevelOne) {
    fs::path data = fs::temp_directory_path() / ("rb-playthrough-boot-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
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

namespace {

// The logo's press asks for level 2, which this build does not have: the player lands on
// the title instead of a black screen.
TEST(Playthrough, AMissingNextSceneLeadsBackToTheTitle) {
    // The closing needs a few seconds before it listens; then one press and release.
    app_test::TimelineWriter w;
    w.frame = 400;
    w.frames.push_back(json{{"frame", 400}, {"keyDown", {"Space"}}});
    w.frames.push_back(json{{"frame", 405}, {"keyUp", {"Space"}}});
    engine::log::Capture logs;
    app_test::Recording run = app_test::play(
        "level1_end", "missing-next", w, [] { return std::string(); }, 500);
    EXPECT_TRUE(logs.contains("'level2' is not in this build; back to the title"));
    EXPECT_NE(std::find(run.scenesLoaded.begin(), run.scenesLoaded.end(), "LevelSelectScene2"),
              run.scenesLoaded.end());
    app_test::keepOnFailure(run, "level1_end");
}

}  // namespace
