// The autopilot plays from a fresh data folder, headless, through every level this build
// ships to the end of the content, and the save file holds each level's full result.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Files.hpp"
#include "menus/LevelScenes.hpp"
#include "menus/ResultMenuController.hpp"
#include "world/LevelPassController.hpp"

namespace fs = std::filesystem;
using engine::json;

namespace {

/// The levels this build ships, in order: the first level whose first scene is missing ends
/// the content (and the game asks for it after the last shipped level's result screen).
bool ships(const std::string& scene) {
    return fs::exists(fs::path(RB_SOURCE_ASSETS) / "scenes" / (scene + ".json"));
}

int shippedLevels() {
    int n = 0;
    while (n < static_cast<int>(kLevelSceneNames.size()) && ships(kLevelSceneNames[n])) ++n;
    return n;
}

TEST(Playthrough, FromTheBootTheAutopilotFinishesEveryShippedLevelTakingEverything) {
    fs::path data = fs::temp_directory_path() / ("rb-playthrough-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    const int levels = shippedLevels();
    ASSERT_GE(levels, 1);
    const std::string missing =
        levels < static_cast<int>(kLevelSceneNames.size()) ? kLevelSceneNames[levels] : "";
    app::Options o;  // from the boot: the logo, the title, the menu, then every level in turn
    o.headless = true;
    o.autoplay = true;
    o.seed = 11;
    o.frames = 60000 * levels;  // a bound, not a target: the run ends itself at the end of the content
    o.dataDir = data.string();
    // What the first result screen showed: how far its bar counted and how many stars lit.
    float counted = 0;
    size_t starsLit = 0;
    bool firstResult = true;
    engine::Engine::addHook(engine::FramePhase::EndOfFrame, "result-watch", [&] {
        engine::Object* panel = engine::Object::Find("Canvas/ResultMenu");
        auto* result = panel ? panel->GetComponent<ResultMenuController>() : nullptr;
        if (!result) {
            if (counted > 0) firstResult = false;
            return;
        }
        if (!firstResult) return;
        counted = std::max(counted, result->currentPercent);
        size_t lit = 0;
        for (const auto& star : result->stars) lit += star && star->activeSelf() ? 1 : 0;
        starsLit = std::max(starsLit, lit);
    });
    engine::log::Capture logs;
    int code = app::run(o, "");
    engine::Engine::removeHook("result-watch");
    EXPECT_EQ(code, 0);
    EXPECT_GE(counted, 0.99f) << "all eight flowers of level 1 open: the bar counts to the end";
    EXPECT_EQ(starsLit, 1u) << "level 1's completion star";
    EXPECT_TRUE(logs.contains("autoplay: the result screen is up"));
    for (const char* scene : {"Logo0", "LogoScene", "LevelSelectScene2", "level1_part1", "level1_end"})
        EXPECT_TRUE(logs.contains(std::string("autoplay: entered scene ") + scene)) << scene;
    if (!missing.empty()) {
        EXPECT_TRUE(logs.contains("autoplay: end of available content at " + missing));
    }
    for (const std::string& e : logs.errors()) {
        bool expected =
            e.find("Load exception:") != std::string::npos ||  // a fresh folder has no save
            (!missing.empty() && e.find("Scene '" + missing + "' couldn't be loaded") != std::string::npos);
        EXPECT_TRUE(expected) << e;
    }

    auto bytes = engine::files::readAll(data / "save.dat");
    ASSERT_TRUE(bytes);
    DecodeResult save = decodeSave(*bytes);
    ASSERT_TRUE(save.record) << save.error;
    ASSERT_GE(save.record->levelSaveDatas.size(), static_cast<size_t>(levels));
    auto level1 = save.record->levelSaveDatas[0];
    ASSERT_TRUE(level1);
    EXPECT_EQ(level1->maxFlowerBlossom, 8);
    // Every level played to the end with everything taken, to the budget the collect totals and the
    // achievements for blossoms, stars, pieces and talks are counted from.
    struct Budget {
        int32_t blossoms, talks;
    };
    constexpr Budget kBudget[] = {{8, 0}, {15, 0}, {10, 0}, {3, 1}, {3, 1}, {4, 1}, {5, 1}, {7, 1}, {0, 0}};
    auto holds = [](const std::vector<int32_t>& list, int32_t id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        auto record = save.record->levelSaveDatas[static_cast<size_t>(level)];
        ASSERT_TRUE(record);
        EXPECT_EQ(record->collectTotal, LevelPassController::collectTotals[static_cast<size_t>(level)]);
        EXPECT_EQ(record->collected, record->collectTotal);
        EXPECT_EQ(record->levelPassedNum, 1);
        EXPECT_EQ(record->maxFlowerBlossom, kBudget[level].blossoms);
        EXPECT_EQ(record->talkWithToad, kBudget[level].talks);
        EXPECT_TRUE(holds(record->starts, 4)) << "the completion star";
        const bool starsToFind = level >= 1 && level <= 7;
        for (int32_t id : {1, 2, 3}) {
            if (starsToFind || id == 1) {
                EXPECT_TRUE(holds(record->starts, id)) << "star " << id;
            }
        }
        for (int32_t id : {1, 2, 3, 4}) {
            if (level >= 1) {
                EXPECT_TRUE(holds(record->puzzles, id)) << "piece " << id;
            }
        }
    }
    // What the levels ask of the player on the way, each seen at least once.
    const std::pair<int, const char*> skills[] = {{2, "autoplay: solved tree melody"},
                                                  {2, "autoplay: the charge took"},
                                                  {3, "autoplay: solved water pipes"},
                                                  {4, "puzzle: ToadSpot won"},
                                                  {5, "autoplay: solved talk"}};
    for (const auto& [level, line] : skills) {
        if (levels >= level) {
            EXPECT_TRUE(logs.contains(line)) << line;
        }
    }
    EXPECT_FALSE(logs.contains("no iron gate")) << "every gate a level script opens is in its scene";
    if (levels >= 2) {
        EXPECT_TRUE(save.record->level2NeverBeLooked) << "level 2 can be passed unseen";
    }
    if (levels >= 5) {
        EXPECT_EQ(save.record->hasNeverBeenShocked5, 1) << "no black fish saw the main fish in level 5";
    }
    if (levels >= 6) {
        // Later levels may clear the flag again; the achievement it earned stays.
        const auto& trophies = save.record->awardedTrophies;
        EXPECT_TRUE(trophies && holds(*trophies, 18)) << "the maze passed without a shock";
    }
    if (missing.empty()) {
        // The whole game: both movies, the ending and the credits, then back at the title.
        EXPECT_TRUE(logs.contains("autoplay: the game is finished"));
        EXPECT_EQ(save.record->completeTimes, 1);
        EXPECT_TRUE(save.record->level9unlocked);
        std::vector<int32_t> trophies = save.record->awardedTrophies.value_or(std::vector<int32_t>{});
        for (int32_t a : {0, 1, 2, 4, 7, 11, 18}) EXPECT_TRUE(holds(trophies, a)) << "achievement " << a;
        if (save.record->level7Part2Seconds <= 180) {
            EXPECT_TRUE(holds(trophies, 9))
                << "level 7's part 2 in " << save.record->level7Part2Seconds << " s";
        }
    }
    fs::remove_all(data);
}

}  // namespace

namespace {

// A scene this build does not have leaves the player on the title, not on a black screen.
TEST(Playthrough, AMissingNextSceneLeadsBackToTheTitle) {
    app_test::TimelineWriter w;
    w.frame = 60;
    engine::Engine::addHook(engine::FramePhase::EndOfFrame, "ask-for-nowhere", [] {
        if (engine::Time::frameCount == 90) Const::loadNextScene("level_not_in_this_build", true);
    });
    engine::log::Capture logs;
    app_test::Recording run = app_test::play(
        "level1_end", "missing-next", w, [] { return std::string(); }, 300);
    engine::Engine::removeHook("ask-for-nowhere");
    EXPECT_TRUE(logs.contains("'level_not_in_this_build' is not in this build; back to the title"));
    EXPECT_NE(std::find(run.scenesLoaded.begin(), run.scenesLoaded.end(), "LevelSelectScene2"),
              run.scenesLoaded.end());
    app_test::keepOnFailure(run, "level1_end");
}

}  // namespace

namespace {

// A game left paused does not stall the autopilot: it resumes and plays on.
TEST(Playthrough, TheAutopilotResumesAGameLeftPaused) {
    app_test::TimelineWriter w;
    w.frames.push_back(json{{"frame", 300}, {"keyDown", {"P"}}});
    w.frames.push_back(json{{"frame", 303}, {"keyUp", {"P"}}});
    fs::path data = fs::temp_directory_path() / ("rb-autopilot-pause-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    ASSERT_TRUE(engine::files::writeAtomic(data / "timeline.json", json{{"frames", w.frames}}.dump()));
    app_test::freshSession();
    app::Options o;
    o.scene = "level1_part1";
    o.headless = true;
    o.autoplay = true;
    o.seed = 5;
    o.frames = 3000;
    o.dataDir = data.string();
    o.inputFile = (data / "timeline.json").string();
    engine::log::Capture logs;
    EXPECT_EQ(app::run(o, ""), 0);
    EXPECT_TRUE(logs.contains("autoplay: resuming the paused game"));
    EXPECT_TRUE(logs.contains("autoplay: entered scene level1_part2"));
    fs::remove_all(data);
}

}  // namespace

namespace {

/// A save as level 7's last scene or level 9 leaves it: every earlier level passed with
/// everything taken, the running level's record gathered complete and not yet saved.
GameSaveData tailSave(int zeroBasedLevel) {
    GameSaveData s = GameSaveData::fresh(engine::SystemLanguage::English);
    constexpr int32_t kBlossoms[] = {8, 15, 10, 3, 3, 4, 5, 7, 0};
    constexpr int32_t kTalks[] = {0, 0, 0, 1, 1, 1, 1, 1, 0};
    auto record = [&](int level) {
        auto r = std::make_shared<LevelSaveData>();
        r->maxFlowerBlossom = kBlossoms[level];
        r->talkWithToad = kTalks[level];
        if (level >= 1 && level <= 7) r->starts = {1, 2, 3};
        if (level >= 1) r->puzzles = {1, 2, 3, 4};
        return r;
    };
    for (int level = 0; level < zeroBasedLevel; ++level) {
        auto r = record(level);
        if (level == 0) r->starts = {1};
        r->collectTotal = LevelPassController::collectTotals[static_cast<size_t>(level)];
        r->collected = r->collectTotal;
        r->levelPassedNum = 1;
        r->starts.push_back(4);
        s.levelSaveDatas.push_back(r);
    }
    if (zeroBasedLevel == 8) {  // level 8's result screen opened level 9
        s.levelSaveDatas.push_back(record(8));
        s.levelSaveDatas.back()->starts = {1};
        s.level9unlocked = true;
    }
    s.levelTempData = record(zeroBasedLevel);
    s.currentLevelNumber = zeroBasedLevel;
    s.level7Part2Seconds = 170;
    return s;
}

// The end of the game for the autopilot, from a save that has come that far: the movies play,
// the credits roll, and the run ends back at the title.
TEST(Playthrough, TheTailOfTheGameFromTheMoviesToTheTitle) {
    const bool level8Ships = ships("level8");
    struct Case {
        const char* scene;
        int level;
        const char* ending;
    };
    std::vector<Case> cases = {{"ending_movie", 8, "autoplay: the game is finished"}};
    // With level 8 in the build the whole playthrough covers what follows level 7's movie.
    if (!level8Ships) cases.push_back({"level7_movie", 6, "autoplay: end of available content at level8"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        fs::path data = fs::temp_directory_path() / ("rb-tail-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        ASSERT_TRUE(engine::files::writeAtomic(data / "save.dat", encodeSave(tailSave(c.level))));
        app_test::freshSession();
        app::Options o;
        o.scene = c.scene;
        o.headless = true;
        o.autoplay = true;
        o.seed = 4;
        o.frames = 9000;
        o.dataDir = data.string();
        engine::log::Capture logs;
        EXPECT_EQ(app::run(o, ""), 0);
        EXPECT_TRUE(logs.contains(c.ending));
        auto bytes = engine::files::readAll(data / "save.dat");
        ASSERT_TRUE(bytes);
        DecodeResult save = decodeSave(*bytes);
        ASSERT_TRUE(save.record) << save.error;
        auto record = save.record->levelSaveDatas.at(static_cast<size_t>(c.level));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->collected, record->collectTotal);
        EXPECT_EQ(record->levelPassedNum, 1);
        EXPECT_EQ(std::count(record->starts.begin(), record->starts.end(), 4), 1) << "the completion star";
        std::vector<int32_t> trophies = save.record->awardedTrophies.value_or(std::vector<int32_t>{});
        auto has = [&trophies](int32_t a) {
            return std::find(trophies.begin(), trophies.end(), a) != trophies.end();
        };
        if (c.level == 8) {
            EXPECT_TRUE(logs.contains("autoplay: the credits have rolled"));
            EXPECT_EQ(save.record->completeTimes, 1);
            for (int32_t a : {0, 1, 2, 4, 11}) EXPECT_TRUE(has(a)) << "achievement " << a;
        } else {
            EXPECT_TRUE(has(9)) << "part 2 in 170 s";
        }
        fs::remove_all(data);
    }
}

}  // namespace
