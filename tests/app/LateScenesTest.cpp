// The late scenes played by the autopilot from their own start, headless: the chase of level 7
// ends on the fifth catch in the spring, and the spring and the last river hand their record on
// to the movie that follows (which saves the level), never opening a result screen themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "fish/BlackGeneratorController.hpp"
#include "fish/ChaseStoryController.hpp"

namespace fs = std::filesystem;

namespace {

struct LateRun {
    const char* scene;
    const char* movie;  ///< the scene the last exit asks for (not in this build yet, or a movie)
    int32_t levelIndex;
    int32_t blossoms;
    std::vector<int32_t> stars, pieces;
    int32_t talks;
};

// Names the run in test listings instead of a dump of its bytes.
void PrintTo(const LateRun& run, std::ostream* os) { *os << run.scene; }

class LateScenes : public ::testing::TestWithParam<LateRun> {};

TEST_P(LateScenes, TheAutopilotTakesEverythingAndTheExitLeavesTheSavingToTheMovie) {
    const LateRun& run = GetParam();
    fs::path data = fs::temp_directory_path() / ("rb-late-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    app::Options o;
    o.scene = run.scene;
    o.headless = true;
    o.autoplay = true;
    o.seed = 5;
    o.frames = 30 * 600;  // a bound: the run ends itself when it asks for the movie
    o.dataDir = data.string();
    bool resultShown = false;
    int catchesWhenLeaving = -1, catches = 0;
    std::vector<std::string> lines;  // the subtitles shown, in turn
    engine::Engine::addHook(engine::FramePhase::EndOfFrame, "late-watch", [&] {
        if (engine::Object::Find("Canvas/ResultMenu")) resultShown = true;
        if (auto* g = engine::findObjectOfType<BlackGeneratorController>()) catches = g->deadCounter;
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        if (s && s->name() == "Level7_part4" && catchesWhenLeaving < 0) catchesWhenLeaving = catches;
        if (engine::Object* sub = engine::Object::Find("Canvas/Subtitle"))
            if (auto* text = sub->GetComponent<engine::ui::Text>())
                if (lines.empty() || lines.back() != text->text) lines.push_back(text->text);
    });
    // The run ends where the scene hands over, whether the movie is in this build or not.
    bool movieReached = false;
    int watch = engine::SceneManager::addSceneLoaded([&](engine::Scene& s) {
        if (s.name() != run.movie) return;
        movieReached = true;
        engine::Engine::requestQuit(0);
    });
    engine::log::Capture logs;
    int code = app::run(o, "");
    engine::Engine::removeHook("late-watch");
    engine::SceneManager::removeSceneLoaded(watch);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(movieReached ||
                logs.contains(std::string("autoplay: end of available content at ") + run.movie));
    EXPECT_FALSE(resultShown) << "the movie shows the level's end, not the exit";
    for (const std::string& e : logs.errors()) {
        bool expected =
            e.find("Load exception:") != std::string::npos ||
            e.find(std::string("Scene '") + run.movie + "' couldn't be loaded") != std::string::npos;
        EXPECT_TRUE(expected) << e;
    }

    const GameSaveData& save = GameSaveData::current;
    // The exit added the scene's part into the level's running record and saved nothing more.
    ASSERT_TRUE(save.levelTempData);
    EXPECT_EQ(save.levelTempData->maxFlowerBlossom, run.blossoms);
    auto sorted = [](std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(save.levelTempData->starts), run.stars);
    EXPECT_EQ(sorted(save.levelTempData->puzzles), run.pieces);
    EXPECT_EQ(save.levelTempData->talkWithToad, run.talks);
    const auto index = static_cast<size_t>(run.levelIndex);
    EXPECT_TRUE(save.levelSaveDatas.size() <= index || !save.levelSaveDatas[index]);

    if (std::string(run.scene) == "level7_part3") {
        EXPECT_TRUE(logs.contains("autoplay: entered scene Level7_part4"));
        EXPECT_EQ(catchesWhenLeaving, 5) << "the fifth catch moves the level on";
        // Swimming upstream the autopilot meets the world's edge, and keeps pressing into it.
        EXPECT_TRUE(save.level7WorldEdge);
        const auto& awarded = save.awardedTrophies.value_or(std::vector<int32_t>{});
        EXPECT_EQ(std::count(awarded.begin(), awarded.end(), 6), 1);
        // The chase speaks: once it begins, at the edge and at every catch.
        for (const std::string& key : ChaseStoryController::texts()) {
            std::string shown = Const::textLookup ? Const::textLookup(key) : key;
            EXPECT_EQ(std::count(lines.begin(), lines.end(), shown), 1) << key;
        }
    }
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LateScenes,
                         ::testing::Values(LateRun{"level7_part3", "level7_movie", 6, 1, {3}, {4}, 1},
                                           LateRun{"level9", "ending_movie", 8, 0, {}, {1, 2, 3, 4}, 0}),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
