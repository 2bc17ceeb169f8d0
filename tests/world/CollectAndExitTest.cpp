/*
 * Checks what a fish gathers in a level and how leaving the level stores the run. Picked-up ids go
 * into GameSaveData::current.levelTempPartData; an exit merges that record into levelTempData and,
 * when it ends the level, stores the outcome in levelSaveDatas under the zero-based level number.
 * The builders set up components while their object is inactive and wake it last, so that the
 * components start with their fields filled in. Gathering is tested by placing the fish and
 * running frames, whereas the exit tests call OnTriggerEnter2D directly. The save and the game's
 * settings are statics, so a test that loops over levels calls restart() before each pass.
 */
#include "menus/ResultMenuController.hpp"
#include "world/BrokenFlowerController.hpp"
#include "world/FlowerFragmentController.hpp"
#include "world/LevelPassController.hpp"
#include "world/LevelTriggerController.hpp"
#include "world/StarAndPuzzle.hpp"
#include "world/WorldFixture.hpp"

namespace world_test {
namespace {

class CollectTest : public WorldFixture {
protected:
    // The glow has to be the first child, since glowShown() reads child 0. Type and id are set
    // before the object wakes, because the item compares them with the save when it starts.
    StarAndPuzzle& item(CollectType type, int32_t id, Vec2 at) {
        Object* o = Object::create(type == ctStar ? "star" : "puzzle", &scene());
        o->transform().setPosition(Vec3{at, 0});
        Object::create("glow", &scene(), &o->transform());
        o->SetActive(false);
        o->AddComponent<engine::SpriteRenderer>();
        o->AddComponent<engine::AudioSource>().playOnAwake = false;
        auto& s = o->AddComponent<StarAndPuzzle>();
        s.type = type;
        s.id = id;
        o->SetActive(true);
        return s;
    }
    static float alphaOf(const StarAndPuzzle& s) { return s.GetComponent<engine::SpriteRenderer>()->color.a; }
    static bool glowShown(const StarAndPuzzle& s) {
        return s.transform().child(0)->gameObject().activeSelf();
    }
    // Makes the list exactly level + 1 long: for level 2 that is three entries, with any newly
    // added earlier ones left null, as for levels not yet passed. Call it before the items are
    // created, as they look up their ids on starting.
    static void saveLevel(int level, std::vector<int32_t> stars, std::vector<int32_t> puzzles) {
        auto& list = GameSaveData::current.levelSaveDatas;
        list.resize(static_cast<size_t>(level) + 1);
        list[static_cast<size_t>(level)] = std::make_shared<LevelSaveData>();
        list[static_cast<size_t>(level)]->starts = std::move(stars);
        list[static_cast<size_t>(level)]->puzzles = std::move(puzzles);
    }
};

TEST_F(CollectTest, ItemsAlreadySavedShowFadedAndAreRecordedOnce) {
    manager(2);
    saveLevel(2, {4}, {7});
    // Far from the three items, so the first frame shows their starting look and not a pick-up.
    FishController& fish = mainFish({10, 10});
    StarAndPuzzle& star = item(ctStar, 4, {0, 0});
    StarAndPuzzle& piece = item(ctPuzzle, 7, {3, 0});
    StarAndPuzzle& fresh = item(ctStar, 5, {6, 0});
    frames(1);
    // Refers to the live record, so ids added by the later pick-ups show up here without fetching
    // it again.
    const LevelSaveData& part = *GameSaveData::current.levelTempPartData;
    EXPECT_FLOAT_EQ(alphaOf(star), 0.5f);
    EXPECT_FLOAT_EQ(alphaOf(piece), 0.2f);
    EXPECT_FLOAT_EQ(alphaOf(fresh), 1);
    EXPECT_FALSE(glowShown(star));
    EXPECT_TRUE(glowShown(fresh));
    EXPECT_EQ(part.puzzles, std::vector<int32_t>{7})
        << "a saved puzzle piece counts as soon as the level starts";
    EXPECT_EQ(part.starts, std::vector<int32_t>{4});

    for (StarAndPuzzle* s : {&star, &piece, &fresh}) {
        place(fish, s->transform().position().xy() + Vec2{0.3f, 0});
        frames(15);  // ten frames of flight, then the pick-up
        EXPECT_TRUE(s->collected()) << s->gameObject().name() << " " << s->id;
        EXPECT_FALSE(s->GetComponent<engine::SpriteRenderer>()->enabled());
    }
    // All three items were picked up, but 4 and 7 were already recorded at the start; the one new
    // entry is star 5.
    EXPECT_EQ(part.starts, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(part.puzzles, std::vector<int32_t>{7});
}

// The item still flies and counts as collected; what depends on the loaded save is the recording
// alone.
TEST_F(CollectTest, NothingIsRecordedBeforeTheSaveIsLoaded) {
    Const::isSaveLoaded = false;
    manager(2);
    Const::isSaveLoaded = false;  // the manager's own load is not what this test is about
    mainFish({0.3f, 0});
    StarAndPuzzle& star = item(ctStar, 1, {0, 0});
    frames(15);
    EXPECT_TRUE(star.collected());
    EXPECT_TRUE(GameSaveData::current.levelTempPartData->starts.empty());
}

TEST_F(CollectTest, AnItemSetToEatFliesToTheFishFromAnywhere) {
    manager(0);
    mainFish({30, 0});
    StarAndPuzzle& star = item(ctStar, 2, {0, 0});
    // Set after the star has woken, so it is read while running. The fish is 30 units away, yet
    // the same 15 frames are enough as for an item within reach.
    star.isEat = true;
    frames(15);
    EXPECT_TRUE(star.collected());
    EXPECT_EQ(GameSaveData::current.levelTempPartData->starts, std::vector<int32_t>{2});
}

class BrokenFlowerTest : public WorldFixture {
protected:
    BrokenFlowerController& broken(Vec2 at) {
        Object* o = Object::create("brokenFlower", &scene());
        o->transform().setPosition(Vec3{at, 0});
        Object* good = Object::create("goodFlower", &scene());
        // The whole flower starts hidden and at zero size, so that mending can be seen to both
        // show it and grow it to full size.
        good->transform().setLocalScale({0, 0, 0});
        good->SetActive(false);
        o->SetActive(false);
        o->AddComponent<engine::AudioSource>().playOnAwake = false;
        auto& b = o->AddComponent<BrokenFlowerController>();
        for (int i = 0; i < 3; ++i) {
            Object* slot = Object::create("slot" + std::to_string(i), &scene());
            // The slots stand in a row one unit above the flower: for a flower at (0, 0) they are
            // at x = -1, 0 and 1.
            slot->transform().setPosition(Vec3{at + Vec2{float(i) - 1, 1}, 0});
            b.slots.push_back(slot);
        }
        b.goodFlower = good;
        b.openTouchButton = promptPrefab();
        o->SetActive(true);
        return b;
    }
    FlowerFragmentController& fragment(BrokenFlowerController& b, Vec2 at) {
        Object* o = Object::create("fragment", &scene());
        o->transform().setPosition(Vec3{at, 0});
        o->SetActive(false);
        auto& f = o->AddComponent<FlowerFragmentController>();
        // The link to the flower is what lets a fragment report to it, so it is set before the
        // fragment wakes.
        f.brokenFlower = &b.gameObject();
        o->SetActive(true);
        return f;
    }
    static int buttonState(const BrokenFlowerController& b) {
        return b.openButtonObject()->GetComponent<engine::Animator>()->GetInteger("ButtonState");
    }
};

TEST_F(BrokenFlowerTest, ThePromptShowsOnlyOnceAllThreeFragmentsArrived) {
    FishController& fish = mainFish({20, 0});
    // The flower is 20 units from the fish, while two fragments lie half a unit to either side of
    // it and the third is out of reach. Gathering therefore happens away from the flower, and the
    // prompt can be tested separately by moving the fish.
    BrokenFlowerController& b = broken({0, 0});
    FlowerFragmentController& a = fragment(b, {20.5f, 0});
    FlowerFragmentController& c = fragment(b, {19.5f, 0});
    FlowerFragmentController& far = fragment(b, {40, 0});
    frames(1);
    EXPECT_TRUE(a.collected());
    EXPECT_TRUE(c.collected());
    EXPECT_FALSE(far.collected());
    EXPECT_EQ(b.collectNumber, 2);
    EXPECT_EQ(b.fragments[0].get(), &a.gameObject());
    place(fish, {0, 0});
    frames(5);
    EXPECT_EQ(buttonState(b), 0) << "two fragments never show the prompt";

    place(fish, {40, 0.5f});
    frames(1);
    EXPECT_EQ(b.collectNumber, 3);
    place(fish, {0, 0});
    frames(1);
    EXPECT_EQ(buttonState(b), 1);
    frames(200);  // the fragments reach their slots
    // This fragment was gathered first and so takes slot 0, at x = 0 - 1 = -1. The slot itself is
    // at z = 0; the fragment comes to rest one unit off it in z.
    EXPECT_NEAR(a.transform().position().x, -1, 1e-3);
    EXPECT_NEAR(a.transform().position().z, -1, 1e-3);
}

TEST_F(BrokenFlowerTest, MendingWorksWithAnyNumberOfFragments) {
    mainFish({20, 0});
    BrokenFlowerController& b = broken({0, 0});
    FlowerFragmentController& a = fragment(b, {20.5f, 0});
    frames(1);
    ASSERT_EQ(b.collectNumber, 1);
    // Called directly, past the prompt. The need for three fragments lies in showing the prompt,
    // so mending goes ahead with one.
    EXPECT_TRUE(b.openPuzzle());
    // Taken while the fragment still exists: the handle turns false once the object is destroyed,
    // whereas the reference a must not be used after that.
    engine::Handle<Object> piece(&a.gameObject());
    frames(40);
    EXPECT_TRUE(b.goodFlower->activeSelf());
    EXPECT_NEAR(b.goodFlower->transform().localScale().x, 1, 1e-3);
    EXPECT_NEAR(b.transform().localScale().x, 0, 1e-3);
    EXPECT_FALSE(piece) << "the fragment merged into the flower";
}

class ExitTest : public WorldFixture {
protected:
    // The exit reports to a panel named ResultMenu under Canvas, so both must exist with these
    // names before it wakes. The panel starts inactive, which makes its later state tell whether
    // the exit showed it.
    LevelPassController& exitArea(bool saveLevelData = true) {
        Object* canvas = Object::create("Canvas", &scene());
        Object* result = Object::create("ResultMenu", &scene(), &canvas->transform());
        result->SetActive(false);
        result->AddComponent<ResultMenuController>();
        Object* o = Object::create("exit", &scene());
        o->SetActive(false);
        auto& e = o->AddComponent<LevelPassController>();
        e.nextSceneName = "level3_part1";
        e.saveLevelData = saveLevelData;
        o->SetActive(true);
        return e;
    }
    static engine::Collider2D& colliderOf(const FishController& f) {
        return *f.GetComponent<engine::Collider2D>();
    }
    static std::shared_ptr<LevelSaveData> record(int32_t blossoms, std::vector<int32_t> stars,
                                                 std::vector<int32_t> puzzles) {
        auto r = std::make_shared<LevelSaveData>();
        r->maxFlowerBlossom = blossoms;
        r->starts = std::move(stars);
        r->puzzles = std::move(puzzles);
        return r;
    }
    // Reaches the panel through its parent, so it can be asked about while it is inactive. The
    // Canvas must exist, so call exitArea() first.
    static bool resultShown() {
        Object* canvas = Object::Find("Canvas");
        return canvas->transform().find("ResultMenu")->gameObject().activeSelf();
    }
};

TEST(ListEqualTest, ComparesCountAndMembershipOnly) {
    struct Case {
        std::vector<int32_t> a, b;
        bool equal;
    };
    // After the counts, membership is tested from the first list to the second, so the order of
    // arguments matters with duplicates: {1, 1} matches {1, 2} because 1 is in the second list,
    // but {1, 2} does not match {1, 1} because 2 is missing there.
    const Case cases[] = {
        {{1, 2}, {2, 1}, true}, {{1, 1}, {1, 2}, true}, {{1, 2}, {1, 1}, false},
        {{1}, {1, 2}, false},   {{}, {}, true},         {{3}, {4}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelPassController::ListEqual(c.a, c.b), c.equal)
            << ::testing::PrintToString(c.a) << " vs " << ::testing::PrintToString(c.b);
}

TEST_F(ExitTest, FirstCompletionStoresTheRunningRecordWithItsTotals) {
    manager(2);
    FishController& fish = mainFish();
    GameSaveData::current.levelTempPartData = record(3, {1, 2}, {5});
    LevelPassController& e = exitArea();
    e.OnTriggerEnter2D(colliderOf(fish));
    ASSERT_GE(GameSaveData::current.levelSaveDatas.size(), 3u);
    EXPECT_EQ(GameSaveData::current.levelSaveDatas[0], nullptr) << "levels not passed stay empty";
    const LevelSaveData& saved = *GameSaveData::current.levelSaveDatas[2];
    // The sum of the run's blossoms, stars and puzzle pieces: 3 + 2 + 1 = 6.
    EXPECT_EQ(saved.collected, 6);
    EXPECT_EQ(saved.collectTotal, 17);
    EXPECT_EQ(saved.levelPassedNum, 1);
    EXPECT_TRUE(fish.isPass);
    // The fish's parent is switched off, not just the body that touched the exit.
    EXPECT_FALSE(fish.transform().parent()->gameObject().activeSelf());
    EXPECT_TRUE(resultShown());
    EXPECT_EQ(Object::Find("Canvas/ResultMenu")->GetComponent<ResultMenuController>()->nextSceneName,
              "level3_part1")
        << "the panel loads the exit's next scene";
    EXPECT_TRUE(fs::exists(GameDataManager::savePath()));

    // What the run goes on counting must not change the saved record behind its back.
    EXPECT_NE(GameSaveData::current.levelSaveDatas[2], GameSaveData::current.levelTempData);
    GameSaveData::current.levelTempData->maxFlowerBlossom += 5;
    EXPECT_EQ(GameSaveData::current.levelSaveDatas[2]->maxFlowerBlossom, 3);
}

TEST_F(ExitTest, ALaterCompletionKeepsTheBestAndAddsNewPuzzlePieces) {
    manager(2);
    FishController& fish = mainFish();
    auto& list = GameSaveData::current.levelSaveDatas;
    list.resize(3);
    list[2] = record(3, {1, 2, 3}, {5});
    list[2]->collected = 7;
    list[2]->levelPassedNum = 1;
    GameSaveData::current.levelTempPartData = record(2, {1}, {5, 6});
    exitArea().OnTriggerEnter2D(colliderOf(fish));
    // Bound after the exit has run, so it reads the right record even if the exit put a new one
    // into the list.
    const LevelSaveData& saved = *list[2];
    EXPECT_EQ(saved.starts, (std::vector<int32_t>{1, 2, 3})) << "fewer stars this time: the saved list stays";
    EXPECT_EQ(saved.puzzles, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(saved.maxFlowerBlossom, 3);
    // The total is compared run against run and not recounted from the merged lists: those now
    // hold 3 blossoms, 3 stars and 2 pieces, which would make 8, but the saved 7 stays.
    EXPECT_EQ(saved.collected, 7) << "this run's 2 + 1 + 2 is below the saved 7";
    EXPECT_EQ(saved.collectTotal, 17);
    EXPECT_EQ(saved.levelPassedNum, 2);
    // The running record keeps this run's own total, 2 + 1 + 2 = 5, apart from the saved best.
    EXPECT_EQ(GameSaveData::current.levelTempData->collected, 5);
}

TEST_F(ExitTest, AnExitThatOnlyLeadsOnMergesAndSavesButTouchesNoLevelRecord) {
    manager(0);
    FishController& fish = mainFish();
    // The run so far and the part just played are separate records. The exit adds the part to the
    // run, 1 + 2 = 3 blossoms, and takes over star 4.
    GameSaveData::current.levelTempData = record(1, {}, {});
    GameSaveData::current.levelTempPartData = record(2, {4}, {});
    exitArea(false).OnTriggerEnter2D(colliderOf(fish));
    EXPECT_TRUE(GameSaveData::current.levelSaveDatas.empty());
    EXPECT_EQ(GameSaveData::current.levelTempData->maxFlowerBlossom, 3);
    EXPECT_EQ(GameSaveData::current.levelTempData->starts, std::vector<int32_t>{4});
    EXPECT_TRUE(fs::exists(GameDataManager::savePath()));
    EXPECT_FALSE(resultShown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
}

TEST_F(ExitTest, WithTwoPlayersTheFirstFishThroughHandsTheCameraToItsPartner) {
    struct Case {
        int level;
        bool firstEnds;
    };
    // The two levels take different paths: on level index 2 the exit waits for both fish, on index
    // 7 the first one through ends the level.
    for (Case c : {Case{2, false}, Case{7, true}}) {
        SCOPED_TRACE(c.level);
        restart();
        manager(c.level);
        FishController& fish = mainFish();
        Object* other = Object::create("#fish_fuyu", &scene());
        other->setTag("MainFish");
        Object* otherBody = Object::create("#fish_fuyu", &scene(), &other->transform());
        otherBody->setTag("MainFish");
        auto& otherCollider = otherBody->AddComponent<engine::CircleCollider2D>();
        fish.partner = otherBody;
        Const::playerCount = 2;
        LevelPassController& e = exitArea();
        e.OnTriggerEnter2D(colliderOf(fish));
        EXPECT_EQ(resultShown(), c.firstEnds);
        // The list grows past the level's index once its record is stored, so its size tells
        // whether the level has ended.
        EXPECT_EQ(GameSaveData::current.levelSaveDatas.size() > static_cast<size_t>(c.level), c.firstEnds);
        if (c.firstEnds) {
            EXPECT_EQ(Const::playerCount, 1);
            continue;
        }
        EXPECT_EQ(camera->Player.get(), otherBody);
        e.OnTriggerEnter2D(otherCollider);
        EXPECT_EQ(e.passCount(), 2);
        EXPECT_TRUE(resultShown());
        EXPECT_EQ(Const::playerCount, 1);
    }
}

// The same fish enters the same exit twice, and the splash template is the one thing that changes.
// The first, refused entry must leave nothing behind that would stop the second.
TEST_F(ExitTest, APartnerFishGoesOverTheEdgeOnlyWithASplash) {
    manager(1);
    mainFish();
    Object* root = Object::create("smallFishRoot", &scene());
    Object* body = Object::create("smallFish_red", &scene(), &root->transform());
    body->setTag("SmallFish");
    auto& collider = body->AddComponent<engine::CircleCollider2D>();
    LevelPassController& e = exitArea();
    e.OnTriggerEnter2D(collider);
    EXPECT_TRUE(root->activeSelf()) << "no splash template: the fish stays";
    e.pubuParticle = plainPrefab("splash");
    e.OnTriggerEnter2D(collider);
    EXPECT_FALSE(root->activeSelf());
    // Partner fish are not counted, so they cannot stand in for a player where two must pass.
    EXPECT_EQ(e.passCount(), 0);
}

TEST_F(ExitTest, APlainTriggerWaitsForTheMainFish) {
    FishController& fish = mainFish();
    Object* o = Object::create("trigger", &scene());
    auto& t = o->AddComponent<LevelTriggerController>();
    Object* stone = Object::create("stone", &scene());
    stone->setTag("Stone");
    // The stone enters first, while the flag is still unset, so that the false result shows its
    // tag was turned away.
    t.OnTriggerEnter2D(stone->AddComponent<engine::CircleCollider2D>());
    EXPECT_FALSE(t.hasTriggered);
    t.OnTriggerEnter2D(colliderOf(fish));
    EXPECT_TRUE(t.hasTriggered);
}

}  // namespace
}  // namespace world_test
