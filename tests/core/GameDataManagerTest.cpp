// Loading and saving the record, and the achievement rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Object.hpp"
#include "engine/data/Files.hpp"
#include "engine/input/Device.hpp"
#include "support/EngineTest.hpp"

namespace fs = std::filesystem;

namespace {

// Every test works in its own directory and starts from a known global state, because
// GameSaveData::current and the Const flags are static and would otherwise carry one test's result
// into the next.
class GameDataManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Const::resetForTests();
        // The process id keeps test processes that run side by side apart, and the test name does
        // so inside one process. The wipe below clears what an earlier run with the same id may
        // have left, so a test that expects no save.dat really finds none.
        dir_ = fs::temp_directory_path() / ("rb-save-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Paths::init(dir_.string());
        engine::device::setSystemLanguage(engine::SystemLanguage::English);
        GameSaveData::current = GameSaveData::fresh(engine::SystemLanguage::English);
    }
    void TearDown() override {
        engine::device::setSystemLanguage(engine::SystemLanguage::Unknown);
        EngineTest::TearDown();
        fs::remove_all(dir_);
    }
    // Gives one round of a table-driven test a new engine, cleared flags and an empty directory.
    // The path stays the same, since neither the process id nor the test name changes.
    void restart() {
        TearDown();
        SetUp();
    }
    // Level and part numbers count from 0, so manager(8) is level nine. The object stays inactive
    // until the three fields are set, because activation starts the component and that start
    // already reads them. Loading happens inside this call: callers check its results without
    // running a frame, and a save file meant for it has to be on disk beforehand.
    GameDataManager& manager(int level, int part = 0, bool firstPart = false) {
        engine::Object* o = engine::Object::create("GameDataManager", &scene());
        o->SetActive(false);
        auto& m = o->AddComponent<GameDataManager>();
        m.levelNumber = level;
        m.partNumber = part;
        m.isFirstPart = firstPart;
        o->SetActive(true);
        return m;
    }
    // A missing list and an empty one look alike here, so a test that cares about the difference
    // must look at the optional itself.
    std::vector<int32_t> awarded() const {
        return GameSaveData::current.awardedTrophies.value_or(std::vector<int32_t>{});
    }
    fs::path dir_;
};

// A missing file goes down the same logged path as a failed load, once, and must still end with
// isSaveLoaded set, or the game would wait for a record that never comes.
TEST_F(GameDataManagerTest, FirstStartLogsTheMissingFileAndUsesAFreshRecord) {
    manager(0);
    EXPECT_EQ(logs.count("Load exception:"), 1);
    EXPECT_TRUE(Const::isSaveLoaded);
    EXPECT_EQ(GameSaveData::current.skinUnlock[0], 1);
    EXPECT_EQ(GameSaveData::current.currentLangId, engine::SystemLanguage::English);
    EXPECT_TRUE(logs.contains("---根据本地数据解锁成就---"));
    EXPECT_TRUE(logs.contains("---根据本地数据解锁成就执行完毕---"));
}

TEST_F(GameDataManagerTest, SaveThenLoadRestoresTheRecordAndReannouncesAchievements) {
    auto& m = manager(3);
    GameSaveData::current.colideWithStoneTimes = 42;
    GameSaveData::current.awardedTrophies = std::vector<int32_t>{13, 5};
    m.MenuSave(false, false);
    // With the global replaced by a fresh record, the 42 checked below can only come from the
    // file. Clearing the log does the same for the announcements, which must come from StartToLoad
    // and not from the save.
    GameSaveData::current = GameSaveData::fresh(engine::SystemLanguage::English);
    logs.clear();
    m.StartToLoad();
    EXPECT_EQ(GameSaveData::current.colideWithStoneTimes, 42);
    EXPECT_TRUE(logs.contains("achievement unlocked: 13"));
    EXPECT_TRUE(logs.contains("achievement unlocked: 5"));
    EXPECT_TRUE(logs.errors().empty());
}

TEST_F(GameDataManagerTest, ARecordWithoutAnAchievementListLoadsWithAnEmptyOne) {
    // Korean differs from the English that SetUp puts in place, so the last check shows that the
    // record was really read from disk and not replaced by a fresh one.
    GameSaveData record = GameSaveData::fresh(engine::SystemLanguage::Korean);
    record.awardedTrophies.reset();
    std::vector<uint8_t> bytes = encodeSave(record);
    ASSERT_TRUE(engine::files::writeAtomic(dir_ / "save.dat", bytes));
    manager(0);
    ASSERT_TRUE(GameSaveData::current.awardedTrophies.has_value());
    EXPECT_TRUE(GameSaveData::current.awardedTrophies->empty());
    EXPECT_EQ(GameSaveData::current.currentLangId, engine::SystemLanguage::Korean);
}

TEST_F(GameDataManagerTest, LevelTotalsCarryOverUnlessTheSceneStartsALevel) {
    manager(2, 0, true);
    GameSaveData::current.levelTempData->maxFlowerBlossom = 4;
    GameSaveData::current.levelTempPartData->maxFlowerBlossom = 2;
    // Holds the pointer itself, so the next check proves that the second scene goes on with the
    // same totals object and not with an equal copy. The part's own counters start again at 0 in
    // each of these scenes; the level totals do so only when isFirstPart is true.
    auto keep = GameSaveData::current.levelTempData;
    manager(2, 1, false);
    EXPECT_EQ(GameSaveData::current.levelTempData, keep);
    EXPECT_EQ(GameSaveData::current.levelTempPartData->maxFlowerBlossom, 0);
    manager(3, 0, true);
    EXPECT_EQ(GameSaveData::current.levelTempData->maxFlowerBlossom, 0);
    EXPECT_EQ(GameSaveData::current.currentLevelNumber, 3);
}

TEST_F(GameDataManagerTest, SavingInLevelNineMarksTheGameFinished) {
    auto& m = manager(8);
    m.MenuSave(false, true);
    EXPECT_EQ(GameSaveData::current.completeTimes, 1);
    // Reading the file back shows that the finish is counted and the skin unlocked before the
    // record is written. Were the order reversed, memory would be right and the file one save
    // behind.
    auto decoded = decodeSave(*engine::files::readAll(dir_ / "save.dat"));
    ASSERT_TRUE(decoded.record);
    EXPECT_EQ(decoded.record->completeTimes, 1);
    EXPECT_EQ(awarded(), (std::vector<int32_t>{4}));
    EXPECT_EQ(decoded.record->skinUnlock[5], 1);
}

TEST_F(GameDataManagerTest, ADamagedSaveIsKeptAsideAndReplacedAtTheNextSave) {
    std::ofstream(dir_ / "save.dat", std::ios::binary) << "\x13\x37 random bytes, not a save";
    auto& m = manager(0);
    EXPECT_EQ(logs.count("Load exception:"), 1);
    EXPECT_TRUE(fs::exists(dir_ / "save.dat"));  // untouched until the save
    // The first save after a failed load has to move the old file away before it writes, which
    // leaves exactly one damaged copy beside a save.dat that decodes.
    m.MenuSave(false, false);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().starts_with("save.dat.damaged-")) ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(decodeSave(*engine::files::readAll(dir_ / "save.dat")).record.has_value());
    EXPECT_TRUE(logs.contains("kept as"));
}

TEST_F(GameDataManagerTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* logged;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inner"); },
         "it is a folder, not a file"},
        {"a file far too large",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << "x";
             // One byte more than 64 MiB, that is 67108865 bytes. Growing the file by resizing
             // avoids writing that much data, and the size alone must be enough to turn it down.
             fs::resize_file(p, (64u << 20) + 1);
         },
         "far more than any save: kept aside unread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own empty directory and log; otherwise the copy set aside by the
        // first would be counted again in the second.
        restart();
        c.make(dir_ / "save.dat");
        auto& m = manager(0);
        EXPECT_TRUE(Const::isSaveLoaded) << "the title can go on";
        EXPECT_TRUE(logs.contains(c.logged));
        m.MenuSave(false, false);
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().starts_with("save.dat.damaged-")) ++aside;
        EXPECT_EQ(aside, 1) << "kept, not written over";
        EXPECT_TRUE(decodeSave(*engine::files::readAll(dir_ / "save.dat")).record.has_value());
    }
}

TEST_F(GameDataManagerTest, TemporariesOfAKilledSaveAreRemovedAtTheNextStart) {
    // Only names that begin with the save file's own temporary prefix may be cleaned up. The
    // second file also has a temporary-looking name but must survive.
    std::ofstream(dir_ / "save.dat.tmp-123456") << "half a save";
    std::ofstream(dir_ / "other.tmp-1") << "not ours";
    manager(0);
    EXPECT_FALSE(fs::exists(dir_ / "save.dat.tmp-123456"));
    EXPECT_TRUE(fs::exists(dir_ / "other.tmp-1"));
}

TEST_F(GameDataManagerTest, PlayTimeCountsEverySecond) {
    manager(0);
    // At about 30 frames a second, 91 frames take the clock past the third second, so the ticks
    // fall at 0, 1, 2 and 3 s and give 4.
    frames(91);                                              // just over 3 s
    EXPECT_EQ(GameSaveData::current.totalPlayedSeconds, 4);  // once at once, then every second
}

TEST_F(GameDataManagerTest, CountersAtTheirLimitStayThere) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    auto& m = manager(0);  // loads a fresh record first
    GameSaveData::current.totalPlayedSeconds = kMax;
    // Three levels at the limit would sum to 6442450941, far beyond int32_t, so the totals over
    // all levels have to stop at 2147483647 as well as the single counters.
    for (int i = 0; i < 3; ++i) {
        auto l = std::make_shared<LevelSaveData>();
        l->maxFlowerBlossom = kMax;
        l->talkWithToad = kMax;
        GameSaveData::current.levelSaveDatas.push_back(l);
    }
    // Longer than one second, so at least one tick tries to raise a counter that is already full.
    frames(40);
    EXPECT_EQ(GameSaveData::current.totalPlayedSeconds, kMax);
    m.MenuSave(false, true);
    EXPECT_TRUE(logs.contains("maxBlossomFlower:2147483647"));
    EXPECT_TRUE(logs.contains("talkWithToadTimes:2147483647"));
}

// Builds one level's result for the rule tests. The list arguments are counts, turned into ids
// from 1 up: level(1, 30) has one blossom and stars 1 to 30.
std::shared_ptr<LevelSaveData> level(int blossoms, int stars = 0, int puzzles = 0, int talks = 0,
                                     int passed = 1) {
    auto l = std::make_shared<LevelSaveData>();
    l->maxFlowerBlossom = blossoms;
    for (int i = 0; i < stars; ++i) l->starts.push_back(i + 1);
    for (int i = 0; i < puzzles; ++i) l->puzzles.push_back(i + 1);
    l->talkWithToad = talks;
    l->levelPassedNum = passed;
    return l;
}

// Each case fills a fresh record, saves once from a given scene and compares the whole award list,
// so an award too many fails like a missing one. The pairs sit on both sides of a limit: 54 and 55
// blossoms, 180 and 181 seconds. The level-1 case meets the blossom, star, piece and talk goals
// together and still gets nothing, while the long swim counts in that same scene.
TEST_F(GameDataManagerTest, AchievementsAwardedOnSave) {
    struct Case {
        const char* name;
        int sceneLevel, part;
        std::function<void(GameSaveData&)> setup;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"54 blossoms are not enough", 2, 0, [](GameSaveData& s) { s.levelSaveDatas = {level(54)}; }, {}},
        {"55 blossoms award 0",
         2,
         0,
         [](GameSaveData& s) {
             // Blossoms are summed over the levels: neither 30 nor 25 reaches 55, but together
             // they do.
             s.levelSaveDatas = {level(30), level(25)};
         },
         {0}},
        {"nothing of 0, 1, 2, 11 in a level-1 scene",
         0,
         0,
         [](GameSaveData& s) { s.levelSaveDatas = {level(60, 30, 32, 5)}; },
         {}},
        {"stars, pieces and talks",
         1,
         0,
         [](GameSaveData& s) { s.levelSaveDatas = {level(1, 30, 32, 5)}; },
         {1, 2, 11}},
        {"level 7 in exactly 180 s awards 9",
         6,
         1,
         [](GameSaveData& s) {
             // Resizing leaves null entries for levels one to six, so the rules must skip levels
             // without a record. Index 6 is level seven, and part 1 of the scene is its second
             // part.
             s.levelSaveDatas.resize(7);
             s.levelSaveDatas[6] = level(1);
             s.level7Part2Seconds = 180;
         },
         {9}},
        {"level 7 in 181 s awards 10",
         6,
         1,
         [](GameSaveData& s) {
             s.levelSaveDatas.resize(7);
             s.levelSaveDatas[6] = level(1);
             s.level7Part2Seconds = 181;
         },
         {10}},
        {"level 7 outside part 2 awards nothing",
         6,
         0,
         [](GameSaveData& s) {
             s.levelSaveDatas.resize(7);
             s.levelSaveDatas[6] = level(1);
         },
         {}},
        {"stealth needs both levels",
         4,
         0,
         [](GameSaveData& s) {
             s.levelSaveDatas.resize(5);
             s.levelSaveDatas[4] = level(1);
             s.level5NeverBeLooked = true;
             s.hasNeverBeenShocked2 = 1;
         },
         {7}},
        {"one stealth level is not enough",
         4,
         0,
         [](GameSaveData& s) {
             s.levelSaveDatas.resize(5);
             // Same level and same flag as the case before, but hasNeverBeenShocked2 keeps its
             // fresh value, which alone must hold back award 7.
             s.levelSaveDatas[4] = level(1);
             s.level5NeverBeLooked = true;
         },
         {}},
        {"a long swim", 0, 0, [](GameSaveData& s) { s.swimDistance = 8000.5f; }, {14}},
        {"level 6 never shocked",
         5,
         0,
         [](GameSaveData& s) {
             s.levelSaveDatas.resize(6);
             s.levelSaveDatas[5] = level(1);
             s.level6NeverBeShocked = true;
         },
         {18}},
        {"level 6 passed after a shock",
         5,
         0,
         [](GameSaveData& s) {
             s.levelSaveDatas.resize(6);
             s.levelSaveDatas[5] = level(1);
             s.level6NeverBeShocked = false;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::reset();
        Const::resetForTests();
        EngineTest::SetUp();
        GameSaveData::current = GameSaveData::fresh(engine::SystemLanguage::English);
        // The directory is not emptied between cases and still holds the previous case's save.dat.
        // The record is therefore set up fresh and marked as loaded before the manager starts.
        Const::isSaveLoaded = true;
        auto& m = manager(c.sceneLevel, c.part);
        c.setup(GameSaveData::current);
        m.MenuSave(false, true);
        std::vector<int32_t> got = awarded();
        // Award 15 is taken out before comparing, so these cases say nothing about it either way.
        std::erase(got, 15);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(GameDataManagerTest, ALateSkinCountsForTheFullSetOnlyAtTheNextSave) {
    Const::isSaveLoaded = true;
    auto& m = manager(2);
    GameSaveData& s = GameSaveData::current;
    // Eight of nine skins are unlocked, and the 30 stars below earn the last one during the save.
    // The full-set rule runs before that unlock, sees only eight and gives award 3 at the second
    // save. Moving the unlock ahead of the rule would break this test.
    s.skinUnlock = {1, 1, 1, 1, 1, 1, 1, 1, 0};
    s.levelSaveDatas = {level(1, 30)};
    m.MenuSave(false, true);
    EXPECT_EQ(awarded(), (std::vector<int32_t>{1}));
    EXPECT_EQ(s.skinUnlock[8], 1);
    m.MenuSave(false, true);
    EXPECT_EQ(awarded(), (std::vector<int32_t>{1, 3}));
}

TEST_F(GameDataManagerTest, EventRulesAwardAndSaveAtOnce) {
    Const::isSaveLoaded = true;
    manager(1);
    // The limit is exclusive: 200 hits are not enough, 201 are.
    GameSaveData::current.colideWithStoneTimes = 200;
    GameDataManager::checkTrophy(13);
    EXPECT_TRUE(awarded().empty());
    GameSaveData::current.colideWithStoneTimes = 201;
    GameDataManager::checkTrophy(13);
    EXPECT_EQ(awarded(), (std::vector<int32_t>{13}));
    // No MenuSave is called in this test, so award 13 can only have reached the file through
    // checkTrophy.
    auto onDisk = decodeSave(*engine::files::readAll(dir_ / "save.dat"));
    ASSERT_TRUE(onDisk.record);
    EXPECT_EQ(onDisk.record->awardedTrophies.value(), (std::vector<int32_t>{13}));
    // The condition still holds, yet the list must not gain a second 13.
    GameDataManager::checkTrophy(13);
    EXPECT_EQ(awarded(), (std::vector<int32_t>{13}));
}

}  // namespace
