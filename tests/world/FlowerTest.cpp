/*
 * Follows a flower from the fish's approach, through the press that opens it, to later visits and
 * the beans it gives out, after a separate check of the Bezier curve. A flower reacts to the main
 * fish's distance and to a partner of its own colour: it slows time, shows the prompt and, on
 * opening, takes that partner out of smallFishArray. Some tests call Update() or flowerBlossom()
 * directly to see one step alone; others run frames where animation or destruction needs time.
 * Time scale, game state and the save are statics, so looping tests call restart() before each
 * case.
 */
#include "world/Bezier.hpp"
#include "world/WorldFixture.hpp"

namespace world_test {
namespace {

TEST(BezierTest, PointsFollowTheCubicWithHandlesRelativeToTheEnds) {
    // The third argument is an offset from the end point: (6, 0) + (0, 3) gives (6, 3). At t = 0.5
    // the weights are 1, 3, 3, 1 over 8, so x = (3 x 6 + 6) / 8 = 3 and y = (3 x 3 + 3 x 3) / 8 =
    // 2.25.
    Bezier b(Vec3{0, 0, 0}, Vec3{0, 3, 0}, Vec3{0, 3, 0}, Vec3{6, 0, 0});
    // Control points (0,0), (0,3), (6,3), (6,0): the middle sits at (3, 2.25).
    struct Case {
        float t;
        Vec3 expected;
    };
    for (Case c : {Case{0, {0, 0, 0}}, Case{0.5f, {3, 2.25f, 0}}, Case{1, {6, 0, 0}}}) {
        Vec3 p = b.GetPointAtTime(c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << "t=" << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << "t=" << c.t;
    }
    b.p3 = Vec3{10, 0, 0};  // a moved end point is picked up at the next evaluation
    EXPECT_NEAR(b.GetPointAtTime(1).x, 10, 1e-5);
}

class FlowerTest : public WorldFixture {};

// Inside the sensor the time scale equals the distance as a share of the sensor length, but not
// below 0.1: half way in gives 0.5, and 0.05 is raised to 0.1.
TEST_F(FlowerTest, TheWorldSlowsDownByDistanceToAFlowerTheFishCanOpen) {
    struct Case {
        const char* name;
        float distance;  // in sensor lengths
        float timeScale;
        int flowerState;
        int buttonState;
    };
    const Case cases[] = {
        {"half way in", 0.5f, 0.5f, 1, 1},
        {"close: clamped at 0.1", 0.05f, 0.1f, 1, 1},
        {"exactly at the sensor: neither branch", 1.0f, 1.0f, -1, 0},
        {"outside", 1.5f, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        FishController& fish = mainFish({0, 0});
        follower(fish, {0.2f, 0});
        FlowerController& f = flower({c.distance * Const::flowerSensor, 0});
        // A marker the flower does not write itself in these cases, so a remaining -1 proves that
        // Update() left the light alone, as it does exactly at the sensor's edge.
        lightAnimator(f).SetInteger("FlowerState", -1);
        engine::Time::timeScale = 1;
        f.Update();
        EXPECT_NEAR(engine::Time::timeScale, c.timeScale, 1e-5);
        // The physics step shrinks with slowed time, 0.5 / 60 being about 0.0083 s, and goes back
        // to 0.02 s at full speed.
        EXPECT_NEAR(engine::Time::fixedDeltaTime, c.timeScale == 1 ? 0.02f : c.timeScale / 60, 1e-6);
        EXPECT_EQ(lightAnimator(f).GetInteger("FlowerState"), c.flowerState);
        EXPECT_EQ(promptAnimator(f).GetInteger("ButtonState"), c.buttonState);
    }
}

TEST_F(FlowerTest, NoSlowDownWithoutAPartnerOfTheFlowersColour) {
    FishController& fish = mainFish({0, 0});
    follower(fish, {0.2f, 0}, "smallFish_yellow");
    FlowerController& f = flower({1, 0});
    f.Update();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(promptAnimator(f).GetInteger("ButtonState"), 0);
    EXPECT_EQ(lightAnimator(f).GetInteger("FlowerState"), 1);  // the light still notices the fish
}

TEST_F(FlowerTest, APressOpensTheFlowerWithTheSecondFishWhenTheFirstIsLost) {
    manager(2);
    gamePlay(3);
    FishController& fish = mainFish({0, 0});
    // Far enough behind not to be found again during the test.
    SmallFishController& lost = follower(fish, {0, -8}, "smallFish_red", dtLost);
    // Second in the array, behind the lost fish, so opening the flower has to skip the first entry
    // instead of simply taking it.
    SmallFishController& second = follower(fish, {-0.3f, 0});
    FlowerController& f = flower({1, 0});
    frames(2);
    ASSERT_EQ(promptAnimator(f).GetInteger("ButtonState"), 1);
    // Taken before the press, because opening destroys the prompt and the flower can no longer be
    // asked for it. The handle turns false after the next frame.
    engine::Handle<Object> prompt(f.openButtonObject());

    press();

    EXPECT_TRUE(f.isBlossomForever);
    EXPECT_TRUE(f.GetComponent<engine::Animator>()->GetBool("isBlossom"));
    EXPECT_EQ(Const::gameState, gsTransition);
    EXPECT_EQ(second.destinationType, dtPreFlower);
    EXPECT_EQ(second.flowerController.get(), &f);
    EXPECT_FALSE(second.GetComponent<engine::Collider2D>()->enabled());
    // The fish that went to the flower leaves the array, while the lost one keeps its place and
    // its state.
    ASSERT_EQ(fish.smallFishArray.size(), 1u);
    EXPECT_EQ(fish.smallFishArray[0].get(), &lost);
    EXPECT_EQ(lost.destinationType, dtLost);
    EXPECT_EQ(GameSaveData::current.levelTempPartData->maxFlowerBlossom, 1);
    EXPECT_FALSE(Const::canBlossomFlower);
    EXPECT_TRUE(Const::fishLost);
    EXPECT_EQ(Const::slowCount, 1);
    frames(1);
    EXPECT_FALSE(prompt) << "an opened flower's prompt is gone";
    EXPECT_TRUE(cornerShadow->shown());
}

TEST_F(FlowerTest, APressWithoutAUsablePartnerChangesNothing) {
    struct Case {
        const char* name;
        DestinationType partner;
        DestinationType mainFishState;
    };
    const Case cases[] = {
        {"partner dead", dtDead, dtNone},
        {"partner lost", dtLost, dtNone},
        {"main fish dead", dtMainFish, dtDead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        FishController& fish = mainFish({0, 0});
        SmallFishController& s = follower(fish, {0.3f, 0}, "smallFish_red", c.partner);
        FlowerController& f = flower({1, 0});
        // Set after the follower has been built, so the main fish is alive during the set-up and
        // its state alone decides the third case.
        fish.destinationType = c.mainFishState;
        EXPECT_FALSE(f.flowerBlossom());
        EXPECT_FALSE(f.isBlossomForever);
        EXPECT_EQ(fish.smallFishArray.size(), 1u);
        EXPECT_EQ(s.destinationType, c.partner);
        EXPECT_EQ(Const::gameState, gsGame);
        EXPECT_EQ(GameSaveData::current.levelTempPartData->maxFlowerBlossom, 0);
        EXPECT_NE(f.openButtonObject(), nullptr);
    }
}

TEST_F(FlowerTest, TheBlossomEndsInGameStateOnceTheBlossomStateHasPlayedThrough) {
    gamePlay(3);
    FishController& fish = mainFish({0, 0});
    follower(fish, {0.3f, 0});
    FlowerController& f = flower({1, 0});
    frames(1);
    ASSERT_TRUE(f.flowerBlossom());
    auto* anim = f.GetComponent<engine::Animator>();
    // The one-second "Blossom" state runs at a tenth of the speed: about 10 s of real time.
    for (int i = 0; i < 600 && Const::gameState != gsGame; ++i) frames(1);
    // The loop gives up after 600 frames, 20 s at 30 a second and twice the expected time, so a
    // blossom that never ends fails here instead of hanging.
    EXPECT_EQ(Const::gameState, gsGame);
    EXPECT_TRUE(anim->GetBool("isStay"));
    EXPECT_EQ(Const::slowCount, 0);
    EXPECT_FALSE(cornerShadow->shown());
    // The game state returns first; the time scale, the petals and the permission to open another
    // flower need these two further seconds to settle.
    frames(60);
    EXPECT_TRUE(Const::canBlossomFlower);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    auto* petals = f.flowerPetals->GetComponent<engine::SpriteRenderer>();
    EXPECT_NEAR(petals->material().getFloat("_FX_open"), 2, 1e-3);
    EXPECT_FALSE(f.flowerBud->activeSelf());
}

TEST_F(FlowerTest, ReturningToAnOpenFlowerThirtyTimesAwardsAchievement16Once) {
    manager(2);
    gamePlay(3);
    FishController& fish = mainFish({0, 0});
    follower(fish, {0.3f, 0});
    FlowerController& f = flower({1, 0});
    frames(1);
    ASSERT_TRUE(f.flowerBlossom());
    frames(1);
    // Starts the count three short of thirty. It is set after the opening and one more frame, so
    // whatever those counted is overwritten.
    GameSaveData::current.touchBlossomFlower = 27;
    // What counts is coming back in, so each visit first updates the flower with the fish outside
    // and then with it inside. Three visits take 27 to 30, and the fourth reaches 31 without a
    // second award.
    auto visit = [&] {
        place(fish, {10, 0});
        f.Update();
        place(fish, {0, 0});
        f.Update();
    };
    visit();
    visit();
    EXPECT_EQ(GameSaveData::current.touchBlossomFlower, 29);
    EXPECT_EQ(awardedCount(16), 0);
    visit();
    EXPECT_EQ(GameSaveData::current.touchBlossomFlower, 30);
    EXPECT_EQ(awardedCount(16), 1);
    EXPECT_TRUE(fs::exists(GameDataManager::savePath())) << "the award is saved at once";
    visit();
    f.Update();  // staying inside does not count again
    EXPECT_EQ(GameSaveData::current.touchBlossomFlower, 31);
    EXPECT_EQ(awardedCount(16), 1);
    EXPECT_EQ(lightAnimator(f).GetInteger("FlowerState"), 2);
}

TEST_F(FlowerTest, BeansRingOutThenHomeInOnTheMainFish) {
    struct Case {
        int levelNum;
        bool beans;
    };
    for (Case c : {Case{1, false}, Case{101, false}, Case{3, true}}) {
        SCOPED_TRACE(c.levelNum);
        restart();
        gamePlay(c.levelNum);
        mainFish({5, 5});
        FlowerController& f = flower({0, 0});
        f.createBeans(Vec3{0, 0, 0}, 2, 4);
        frames(1);
        int beans = 0;
        for (Object* o : scene().rootObjects())
            if (o->name() == "bean") ++beans;
        EXPECT_EQ(beans, c.beans ? 4 : 0);
        if (!c.beans) continue;
        // With the frame above this makes 41 frames, about 1.37 s: past the ring, but too early
        // for any bean to have reached the fish.
        frames(40);  // 1.2 s out to the ring
        EXPECT_EQ(f.beanArray.size(), 4u);
        frames(40);
        EXPECT_TRUE(f.beanArray.empty()) << "every bean reached the fish";
        int bursts = 0;
        // A burst already on its way out may still be among the scene's roots, so those being
        // destroyed are left out of the count.
        for (Object* o : scene().rootObjects())
            if (o->name() == "beanBurst" && !o->isDestroying()) ++bursts;
        EXPECT_EQ(bursts, 4);
    }
}

}  // namespace
}  // namespace world_test
