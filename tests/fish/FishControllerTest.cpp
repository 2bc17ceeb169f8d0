// The main fish: steering force and stay time, the death cycle, stone bumps,
// scripted moves and the world bounds.

#include <vector>

#include "FishFixture.hpp"

namespace fish_test {
namespace {

using engine::Vec2;

// Tests of the main fish that drive it through the joystick, through direct calls to dead() and
// through its state fields, then step time and compare position, velocity, ring fill and save
// data. Everything they use comes from FishFixture; tables that need a clean scene call TearDown
// and SetUp between cases.
class FishControllerTest : public FishFixture {};

TEST_F(FishControllerTest, StaySecondsGrowWhileTheStickRestsAndDropOnTheFirstPush) {
    mainFish();
    stick({0.005f, -0.01f});  // inside the 0.01 dead band on both axes
    seconds(1);
    EXPECT_NEAR(GameSaveData::current.staySeconds, 1.0f, 0.03f);
    // Leaving the dead band on one axis is enough to count as a push.
    stick({0.02f, 0});
    frames(1);
    EXPECT_EQ(GameSaveData::current.staySeconds, 0);
}

TEST_F(FishControllerTest, ReleasedStickKeepsTheHeadingAndIdlesTheTurn) {
    FishController& fish = mainFish();
    stick({0, 1});
    seconds(2);
    EXPECT_FLOAT_EQ(fish.targetAngle, 90);
    float heading = fish.transform().rotation();
    stick({0, 0});
    seconds(1);
    EXPECT_FLOAT_EQ(fish.targetAngle, 90);
    // The tolerance is the distance from 90 at the moment of release, so the fish may come closer
    // to its target angle but not drift away. Released at 80, for example, it may end anywhere
    // from 80 to 100.
    EXPECT_NEAR(fish.transform().rotation(), 90, std::abs(heading - 90) + 1e-3f);
}

TEST_F(FishControllerTest, StickPushesTheBodyWithItsOwnVectorAndADeadFishWithATenth) {
    struct Case {
        const char* name;
        bool dead;
        float expectedSpeed;  // after 1 s of force 1 on a 1 kg drag-free body
    };
    for (const Case& c : {Case{"alive", false, 1.0f}, Case{"dead", true, 0.1f}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        FishController& fish = mainFish();
        if (c.dead) fish.dead();
        stick({1, 0});
        seconds(1);
        // A force of 1 on 1 kg for 1 s gives a speed of 1, and a tenth of the force gives 0.1. The
        // allowed error scales with the expected value, so the dead fish is held to 0.005 and not
        // to 0.05.
        EXPECT_NEAR(velocityOf(fish).x, c.expectedSpeed, c.expectedSpeed * 0.05f);
        EXPECT_NEAR(velocityOf(fish).y, 0, 1e-4f);
    }
}

TEST_F(FishControllerTest, NoForceWithoutControl) {
    struct Case {
        const char* name;
        GameState state;
    };
    for (const Case& c :
         {Case{"puzzle", gsPuzzle}, Case{"transition", gsTransition}, Case{"pause", gsPause}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        FishController& fish = mainFish();
        // Set after the fish exists, so only the state during play differs. With control, half a
        // second of this push would give a speed of about 0.5; here the velocity must stay exactly
        // zero.
        Const::gameState = c.state;
        stick({1, 0});
        seconds(0.5f);
        EXPECT_EQ(velocityOf(fish), Vec2{});
        EXPECT_EQ(GameSaveData::current.staySeconds, 0);
    }
}

TEST_F(FishControllerTest, DeathCycleFillsTheRingOverTheDeadDelayThenRecharges) {
    FishController& fish = mainFish();
    // Remembered before the death because the fish turns grey while dead and has to return to
    // exactly this colour.
    engine::Color birth = fish.birthColor;
    stick({1, 0});
    fish.dead();
    EXPECT_EQ(fish.destinationType, dtDead);
    EXPECT_FLOAT_EQ(fish.deadDuration, 10);
    EXPECT_EQ(fish.deadCount, 1);

    seconds(5);
    EXPECT_EQ(fish.destinationType, dtDead);
    // Half of the ten seconds has passed, so the ring is half full.
    EXPECT_NEAR(fillOf(fish), 0.5f, 0.01f);
    engine::Color grey = fish.GetComponent<engine::SpriteRenderer>()->color;
    EXPECT_LT(grey.r, birth.r);

    seconds(5.05f);
    EXPECT_EQ(fish.destinationType, dtRecharge);
    EXPECT_FLOAT_EQ(fillOf(fish), 1);

    // The recharge starts at about 10 s. It must still be running at 10.35 s and be over by 10.65
    // s, so it lasts roughly half a second.
    seconds(0.3f);
    EXPECT_EQ(fish.destinationType, dtRecharge);
    seconds(0.3f);
    EXPECT_EQ(fish.destinationType, dtNone);
    EXPECT_EQ(fish.GetComponent<engine::SpriteRenderer>()->color, birth);
}

TEST_F(FishControllerTest, Level7Part3DiesForASecondUntilTheFifthDeath) {
    manager(6, 2);
    FishController& fish = mainFish();
    ASSERT_TRUE(fish.isLevel7Part3);
    for (int death = 1; death <= 4; ++death) {
        SCOPED_TRACE(death);
        fish.dead();
        EXPECT_FLOAT_EQ(fish.deadDuration, 1);
        // Covers one second of death and the recharge after it, so the fish is alive again before
        // the next dead() call.
        seconds(1.7f);
        EXPECT_EQ(fish.destinationType, dtNone);
    }
    fish.dead();
    EXPECT_FLOAT_EQ(fish.deadDuration, 10);
    // The fill divides by one second, so it shows nothing until the last second.
    seconds(8.5f);
    EXPECT_EQ(fish.destinationType, dtDead);
    EXPECT_FLOAT_EQ(fillOf(fish), 0);
    seconds(1);
    // After 9.5 s half a second remains, and one minus that share of one second gives a fill near
    // 0.5. At 8.5 s, with 1.5 s left, the same sum is negative and the ring stays at 0.
    EXPECT_GT(fillOf(fish), 0.3f);
    EXPECT_EQ(fish.destinationType, dtDead);
}

TEST_F(FishControllerTest, PuzzleFreezesTheDeathCountdownAndAScriptedMove) {
    FishController& fish = mainFish();
    fish.dead();
    seconds(1);
    float left = fish.deadDuration;
    Const::gameState = gsPuzzle;
    seconds(2);
    EXPECT_FLOAT_EQ(fish.deadDuration, left);

    Const::gameState = gsGame;
    fish.destinationType = dtMoveTo;
    fish.destinationPos = {5, 0, 0};
    // Back to the puzzle state before any frame runs, so the scripted move has had no chance to
    // cover any ground.
    Const::gameState = gsPuzzle;
    Vec2 before = posOf(fish);
    seconds(1);
    EXPECT_EQ(fish.destinationType, dtMoveTo);
    EXPECT_NEAR(posOf(fish).x, before.x, 1e-4f);
}

TEST_F(FishControllerTest, MoveToCoversTheFrameTimeShareOfTheWayAndEndsWithinATenth) {
    FishController& fish = mainFish();
    Const::gameState = gsTransition;  // scripts move the fish while the player has no control
    fish.destinationType = dtMoveTo;
    fish.destinationPos = {3, 0, 7};
    frames(1);
    // The first frame lasts 1/30 s and the way is 3 units long, so the fish moves 0.1.
    EXPECT_NEAR(posOf(fish).x, 3.0f / 30, 1e-3f);
    EXPECT_EQ(fish.transform().position().z, 0) << "the fish keeps its own depth";
    // The guard ends the loop after 1000 frames, so a move that never finishes fails the next
    // check instead of hanging the test.
    int guard = 0;
    while (fish.destinationType == dtMoveTo && guard++ < 1000) frames(1);
    EXPECT_EQ(fish.destinationType, dtNone);
    EXPECT_GT(posOf(fish).x, 2.9f);
    EXPECT_LT(3 - posOf(fish).x, 0.1f);
}

TEST_F(FishControllerTest, OutsideTheBoundsTheFishIsPushedBack) {
    FishController& fish = mainFish({33, 0});
    seconds(0.5f);
    // The fish starts beyond the right edge with the stick at rest, so a negative x velocity can
    // only come from the push back.
    EXPECT_LT(velocityOf(fish).x, -0.5f);
    EXPECT_FALSE(GameSaveData::current.level7WorldEdge);
}

TEST_F(FishControllerTest, Level7Part3EdgeAwardsAchievement6Once) {
    // Puts the fish in the third part of level 7. The same position in the test above leaves the
    // edge flag false, so the award depends on the level part as well as on the place.
    manager(6, 2);
    mainFish({33, 0});
    seconds(0.2f);
    EXPECT_TRUE(GameSaveData::current.level7WorldEdge);
    EXPECT_EQ(awardedCount(6), 1);
    EXPECT_TRUE(fs::exists(GameDataManager::savePath())) << "the award saves at once";
    // The fish has been out of bounds for longer now, and the flag must keep the award from being
    // given a second time.
    seconds(0.2f);
    EXPECT_EQ(awardedCount(6), 1);
}

TEST_F(FishControllerTest, SkinColourPaintsTheFishExceptInTheEighthLevel) {
    struct Case {
        const char* name;
        int level;
        int skin;
        engine::Color expected;
    };
    const engine::Color sceneColour{0.2f, 0.4f, 0.6f, 1};
    for (const Case& c :
         {Case{"skin 3", 0, 3, Const::FishColor[3]}, Case{"level 8 keeps the scene's", 7, 3, sceneColour}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameSaveData::current.currentLevelNumber = c.level;
        GameSaveData::current.currentSkinId = c.skin;
        engine::Object* root = engine::Object::create("#fish_zhuyu", &scene());
        engine::Object* o = engine::Object::create("#fish_zhuyu", &scene(), &root->transform());
        // Inactive until the scene colour is set and the controller added, because the fish
        // settles its colour when it is activated and must find the scene's own colour there.
        o->SetActive(false);
        o->AddComponent<engine::SpriteRenderer>().color = sceneColour;
        auto& fish = o->AddComponent<FishController>();
        o->SetActive(true);
        EXPECT_EQ(o->GetComponent<engine::SpriteRenderer>()->color, c.expected);
        // birthColor has to match what is shown, since it is the colour the fish returns to after
        // a death.
        EXPECT_EQ(fish.birthColor, c.expected);
    }
}

TEST_F(FishControllerTest, PauseHidesTheRingAndBringsItBack) {
    FishController& fish = mainFish();
    fish.showCircle(true);
    seconds(0.5f);
    auto* ring = fish.circlePointer->GetComponent<engine::ui::Image>();
    EXPECT_FLOAT_EQ(ring->color.a, 1);
    Const::gameState = gsPause;
    seconds(0.5f);
    EXPECT_FALSE(fish.circleIsShow);
    EXPECT_FLOAT_EQ(ring->color.a, 0);
    Const::gameState = gsGame;
    // No second showCircle call is made: leaving the pause must bring the ring back by itself,
    // because it was visible when the pause began.
    seconds(0.5f);
    EXPECT_TRUE(fish.circleIsShow);
    EXPECT_FLOAT_EQ(ring->color.a, 1);
}

// Fixture for stone contacts, with one helper for real colliders to swim into and one that reports
// a contact without any physics.
class StoneTest : public FishFixture {
protected:
    engine::BoxCollider2D& stone(Vec2 at, const char* tag = "Stone") {
        engine::Object* o = engine::Object::create("stone", &scene());
        o->setTag(tag);
        o->transform().setPosition(engine::Vec3{at, 0});
        return o->AddComponent<engine::BoxCollider2D>();
    }
    // Calls the collision handler directly with only the collider and its object filled in, so a
    // test can count bumps exactly, one per call.
    void bump(FishController& fish, engine::Collider2D& other) {
        engine::Collision2D c;
        c.collider = &other;
        c.gameObject = &other.gameObject();
        fish.OnCollisionEnter2D(c);
    }
};

TEST_F(StoneTest, SwimmingIntoAStoneCountsOneBumpAndAsksForAShortVibration) {
    std::vector<std::pair<int32_t, int64_t>> vibrations;
    Const::vibrate = [&](int32_t player, int64_t ms) { vibrations.emplace_back(player, ms); };
    stone({2, 0});
    // Differs from the stone on the right only by its tag, so that swimming into it later shows
    // that the tag decides what counts.
    stone({-2, 0}, "Untagged");
    FishController& fish = mainFish();
    stick({1, 0});
    seconds(3);
    // The fish keeps pushing against the stone for the rest of the three seconds, yet that lasting
    // contact counts as one bump.
    EXPECT_EQ(GameSaveData::current.colideWithStoneTimes, 1);
    ASSERT_EQ(vibrations.size(), 1u) << "the release 0.5 s later asks for no vibration";
    EXPECT_EQ(vibrations[0].first, 0);
    EXPECT_EQ(vibrations[0].second, Const::vibrationMilliseconds(0, 100));
    EXPECT_LT(posOf(fish).x, 2);

    stick({-1, 0});
    // Five seconds of force 1 would carry a free 1 kg body 12.5 units, far more than the gap
    // between the two colliders, so the fish does reach the left one.
    seconds(5);
    EXPECT_EQ(GameSaveData::current.colideWithStoneTimes, 1) << "an untagged collider is no stone";
}

TEST_F(StoneTest, The201stBumpAwardsAchievement13Once) {
    manager(0, 0);
    // Fish and stone are far apart, so the count rises only through the bump calls.
    FishController& fish = mainFish({0, 5});
    engine::BoxCollider2D& s = stone({10, 10});
    // The first bump makes 200 and brings nothing, the second makes 201 and brings the award, and
    // the third, at 202, must not repeat it.
    GameSaveData::current.colideWithStoneTimes = 199;
    bump(fish, s);
    EXPECT_EQ(awardedCount(13), 0);
    bump(fish, s);
    EXPECT_EQ(GameSaveData::current.colideWithStoneTimes, 201);
    EXPECT_EQ(awardedCount(13), 1);
    bump(fish, s);
    EXPECT_EQ(awardedCount(13), 1);
}

}  // namespace
}  // namespace fish_test
