// The two movie scenes as shipped, played headless from a prepared save: level 7's movie saves
// the level with its completion star and leads on to level 8; the final movie saves level 9,
// finishes the game and rolls the credits, whether it is watched to the end or skipped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/GameSaveData.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Files.hpp"

namespace fs = std::filesystem;
using engine::json;

namespace {

std::shared_ptr<LevelSaveData> levelRecord(int32_t blossoms, std::vector<int32_t> stars,
                                           std::vector<int32_t> pieces, int32_t talks) {
    auto r = std::make_shared<LevelSaveData>();
    r->maxFlowerBlossom = blossoms;
    r->starts = std::move(stars);
    r->puzzles = std::move(pieces);
    r->talkWithToad = talks;
    return r;
}

bool holds(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

struct MovieRun {
    int code = -1;
    std::optional<GameSaveData> save;
    std::vector<std::string> scenes;
    int creditsFrame = -1;  ///< the frame the credits scene came up
};

/// Plays `scene` headless from the save `before` in the data folder `data` (kept between runs
/// of one test), pressing the confirm key at the given frames.
MovieRun playMovie(const fs::path& data, const std::string& scene, const std::optional<GameSaveData>& before,
                   const std::vector<int>& pressAt, int frames) {
    fs::create_directories(data);
    if (before) {
        EXPECT_TRUE(engine::files::writeAtomic(data / "save.dat", encodeSave(*before)));
    }
    json timeline = json::array();
    for (int f : pressAt) {
        timeline.push_back(json{{"frame", f}, {"keyDown", {"Space"}}});
        timeline.push_back(json{{"frame", f + 3}, {"keyUp", {"Space"}}});
    }
    EXPECT_TRUE(engine::files::writeAtomic(data / "timeline.json", json{{"frames", timeline}}.dump()));
    app_test::freshSession();
    app::Options o;
    o.scene = scene;
    o.headless = true;
    o.seed = 3;
    o.frames = frames;
    o.dataDir = data.string();
    o.inputFile = (data / "timeline.json").string();
    MovieRun run;
    int hook = engine::SceneManager::addSceneLoaded([&run](engine::Scene& s) {
        run.scenes.push_back(s.name());
        if (s.name().rfind("about_meun", 0) == 0 && run.creditsFrame < 0)
            run.creditsFrame = static_cast<int>(engine::Time::frameCount);
    });
    run.code = app::run(o, "");
    engine::SceneManager::removeSceneLoaded(hook);
    if (auto bytes = engine::files::readAll(data / "save.dat")) run.save = decodeSave(*bytes).record;
    return run;
}

fs::path dataFolder(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("rb-movie-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}

/// A save on its way through level 7's last scene: everything of the level gathered, nothing
/// of it saved yet, part 2 swum in `part2Seconds`.
GameSaveData inLevelSeven(int32_t part2Seconds) {
    GameSaveData s = GameSaveData::fresh(engine::SystemLanguage::English);
    s.levelTempData = levelRecord(5, {1, 2, 3}, {1, 2, 3, 4}, 1);
    s.level7Part2Seconds = part2Seconds;
    s.currentLevelNumber = 6;
    return s;
}

TEST(MovieScenes, LevelSevensMovieSavesTheWholeLevelWithStarFourOnceAndLeadsToLevelEight) {
    fs::path data = dataFolder("level7");
    MovieRun first = playMovie(data, "level7_movie", inLevelSeven(150), {}, 1750);
    EXPECT_EQ(first.code, 0);
    ASSERT_TRUE(first.save);
    ASSERT_GE(first.save->levelSaveDatas.size(), 7u);
    auto record = first.save->levelSaveDatas[6];
    ASSERT_TRUE(record);
    EXPECT_EQ(record->collected, 13);
    EXPECT_EQ(record->collectTotal, 13);
    EXPECT_EQ(record->levelPassedNum, 1);
    EXPECT_EQ(record->starts, (std::vector<int32_t>{1, 2, 3, 4}));
    const auto trophies = first.save->awardedTrophies.value_or(std::vector<int32_t>{});
    EXPECT_TRUE(holds(trophies, 9)) << "part 2 in 150 s";
    EXPECT_FALSE(holds(trophies, 10));
    auto loaded = [&first](const char* name) {
        return std::find(first.scenes.begin(), first.scenes.end(), name) != first.scenes.end();
    };
    EXPECT_TRUE(loaded("level8") || loaded("LevelSelectScene2"))
        << "on to level 8 (or, in a build without it, back to the title)";

    // A second time through the level, skipped this time (the first press to the result, the
    // second to the end): the star is not added again.
    GameSaveData again = *first.save;
    again.levelTempData = levelRecord(5, {1, 2, 3}, {1, 2, 3, 4}, 1);
    engine::log::Capture logs;
    MovieRun second = playMovie(data, "level7_movie", again, {75, 150}, 400);
    EXPECT_TRUE(logs.contains("movie: skipped at 2 s to 46 s"));
    EXPECT_TRUE(logs.contains("movie: skipped at 49 s to 54 s"));
    ASSERT_TRUE(second.save);
    record = second.save->levelSaveDatas[6];
    ASSERT_TRUE(record);
    EXPECT_EQ(record->starts, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(record->levelPassedNum, 2);
    fs::remove_all(data);
}

// Level 9 after level 8's result screen opened it, with its four pieces gathered.
GameSaveData inLevelNine() {
    GameSaveData s = GameSaveData::fresh(engine::SystemLanguage::English);
    s.levelSaveDatas.resize(9);
    s.levelSaveDatas[8] = levelRecord(0, {1}, {1, 2, 3, 4}, 0);
    s.level9unlocked = true;
    s.levelTempData = levelRecord(0, {}, {3, 1, 4, 2}, 0);
    s.currentLevelNumber = 8;
    return s;
}

TEST(MovieScenes, TheFinalMovieFinishesTheGameWhetherWatchedOrSkipped) {
    struct Case {
        const char* name;
        std::vector<int> presses;  // a press in the first second does not count
        int frames;
        int creditsBy;  // the credits are up by this frame, and not before `creditsAfter`
        int creditsAfter;
    };
    const Case cases[] = {
        {"watched", {}, 2500, 2450, 2200},
        {"skipped", {12, 80}, 400, 200, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path data = dataFolder(std::string("ending-") + c.name);
        engine::log::Capture logs;
        MovieRun run = playMovie(data, "ending_movie", inLevelNine(), c.presses, c.frames);
        EXPECT_EQ(run.code, 0);
        ASSERT_TRUE(run.save);
        ASSERT_GE(run.save->levelSaveDatas.size(), 9u);
        auto record = run.save->levelSaveDatas[8];
        ASSERT_TRUE(record);
        EXPECT_EQ(record->collected, 4);
        EXPECT_EQ(record->collectTotal, 4);
        EXPECT_EQ(record->levelPassedNum, 1);
        EXPECT_EQ(record->starts, (std::vector<int32_t>{1, 4})) << "the completion star";
        EXPECT_EQ(run.save->completeTimes, 1);
        EXPECT_TRUE(holds(run.save->awardedTrophies.value_or(std::vector<int32_t>{}), 4))
            << "the game was finished";
        EXPECT_TRUE(logs.contains("game progress: 1")) << "progress 1 is reported";
        EXPECT_GT(run.creditsFrame, c.creditsAfter);
        EXPECT_LE(run.creditsFrame, c.creditsBy);
        EXPECT_NE(std::find(run.scenes.begin(), run.scenes.end(), "about_meun"), run.scenes.end());
        fs::remove_all(data);
    }
}

}  // namespace
