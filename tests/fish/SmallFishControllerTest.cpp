// Partner fish: the follow factors, greeting, loss and rejoin, death and revival.

#include "FishFixture.hpp"

namespace fish_test {
namespace {

using engine::Vec2;

// Adds helpers that take chance and timing out of a partner fish's movement, so that tests can
// compare exact states and speeds.
class SmallFishTest : public FishFixture {
protected:
    /// Stops the wobble so one physics step shows the bare pull.
    static void steady(SmallFishController& f) {
        // 1000 s outlasts the test, so the zero offset set next is not replaced by a newly drawn
        // one.
        f.randomDuration = 1000;
        f.randomTempForce = {};
    }
    /// One frame holding exactly one physics step.
    void oneStep() { frames(1, engine::Time::fixedDeltaTime); }
    /// Frames until the partner fish has finished greeting (at most 2 s).
    void greet(SmallFishController& f) {
        // The loop also ends quietly after 60 frames, so a caller that depends on the following
        // state has to check it afterwards.
        for (int i = 0; i < 60 && f.destinationType != dtMainFish; ++i) frames(1);
    }
};

// The body starts at rest without gravity or drag, so its velocity after one step is distance
// times factor times the step length. At distance 4 that is 4 * 0.7 = 2.8 times the step; the sign
// is negative because the main fish lies at the origin, to the left.
TEST_F(SmallFishTest, FollowPullDependsOnTheDistance) {
    struct Case {
        const char* name;
        float distance;
        float factor;
        float turnSpeed;
    };
    const Case cases[] = {
        {"far behind", 4, 0.7f, 0.1f},
        {"behind", 2, 0.35f, 0.1f},
        {"close", 1, 1.05f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the scene by hand so that no fish from the previous case remains; the
        // framework's own SetUp and TearDown still pair up around the loop.
        TearDown();
        SetUp();
        mainFish();
        SmallFishController& f = partnerFish({c.distance, 0});
        // Starting in the following state skips the greeting that a waiting fish begins when the
        // main fish is near.
        f.destinationType = dtMainFish;
        steady(f);
        oneStep();
        float dt = engine::Time::fixedDeltaTime;
        EXPECT_NEAR(velocityOf(f).x, -c.distance * c.factor * dt, 1e-4f);
        EXPECT_FLOAT_EQ(f.turnSpeed, c.turnSpeed);
        EXPECT_EQ(f.destinationType, dtMainFish);
    }
}

TEST_F(SmallFishTest, WobbleIsRedrawnEveryFewTenthsAndThePullIsCappedAt10) {
    mainFish();
    SmallFishController& f = partnerFish({5, 0});
    // A negative duration counts as run out, which forces this call to draw a new offset and a new
    // duration.
    f.randomDuration = -1;
    engine::Vec3 pull = f.randomForce({30, 0, 0});
    EXPECT_FLOAT_EQ(pull.length(), 10);
    // The lower bound gives way by one frame because that frame's time may already be off the
    // duration just drawn.
    EXPECT_GE(f.randomDuration, 0.2f - engine::Time::deltaTime);
    EXPECT_LE(f.randomDuration, 0.6f);
    EXPECT_LE(Vec2(f.randomTempForce.x, f.randomTempForce.y).length(), 1.5f + 1e-5f);
    // Copied before the second call, so a redraw in that call would show as a difference. A pull
    // of 1 plus an offset of at most 1.5 stays well below the cap of 10, which leaves the sum
    // unclipped.
    engine::Vec3 offset = f.randomTempForce;
    engine::Vec3 small = f.randomForce({1, 0, 0});
    EXPECT_EQ(small, (engine::Vec3{1, 0, 0} + offset)) << "the offset holds until its time is up";
}

TEST_F(SmallFishTest, MeetingGreetsForASecondThenFollows) {
    FishController& main = mainFish();
    SmallFishController& f = partnerFish({1.5f, 0});
    frames(1);
    EXPECT_EQ(f.destinationType, dtSayHello);
    EXPECT_EQ(main.destinationType, dtSayHello) << "the main fish greets back in its next frame";
    EXPECT_FALSE(f.GetComponent<engine::CircleCollider2D>()->enabled()) << "no bumping while circling";
    // The partner joins the list when the greeting starts, not when it ends.
    ASSERT_EQ(main.smallFishArray.size(), 1u);
    EXPECT_EQ(main.smallFishArray[0].get(), &f);
    frames(1);
    EXPECT_EQ(main.destinationType, dtNone);

    frames(27);  // 29 frames of 1/30 s: not yet past one second
    EXPECT_EQ(f.destinationType, dtSayHello);
    // 29 frames make about 0.97 s and 31 make about 1.03 s, so the two checks enclose the one
    // second of greeting.
    frames(2);
    EXPECT_EQ(f.destinationType, dtMainFish);
    EXPECT_TRUE(f.GetComponent<engine::CircleCollider2D>()->enabled());
    // One meeting counts once, although the greeting lasted about thirty frames.
    EXPECT_EQ(GameSaveData::current.smallFishLinkedTimes, 1);
}

TEST_F(SmallFishTest, LostFishWaitsAndRejoinsWhenFoundListedTwice) {
    FishController& main = mainFish();
    SmallFishController& f = partnerFish({1.5f, 0});
    greet(f);
    ASSERT_EQ(f.destinationType, dtMainFish);

    // 20.5 units is far enough for a following fish to be lost in the next frame.
    place(f, {20.5f, 0});
    // Without drag, speed left over from following would carry the fish on and spoil the check
    // that it stays near the place where it was lost.
    f.GetComponent<engine::Rigidbody2D>()->setVelocity({0, 0});
    frames(1);
    EXPECT_EQ(f.destinationType, dtLost);
    Vec2 lostAt = posOf(f);
    seconds(1);
    EXPECT_EQ(f.destinationType, dtLost);
    EXPECT_LT(Vec2::distance(posOf(f), lostAt), 0.5f) << "a lost fish no longer pulls";

    // Measured from where the fish is now, since it may have drifted a little; 1.9 units is near
    // enough to be found.
    place(main, posOf(f) - Vec2{1.9f, 0});
    frames(1);
    EXPECT_EQ(f.destinationType, dtSayHello);
    greet(f);
    EXPECT_EQ(f.destinationType, dtMainFish);
    // Rejoining appends the fish again and keeps its first entry, so the list length counts
    // greetings rather than different fish, and code that walks the list meets this one twice.
    ASSERT_EQ(main.smallFishArray.size(), 2u);
    EXPECT_EQ(main.smallFishArray[0], main.smallFishArray[1]);
    EXPECT_EQ(GameSaveData::current.smallFishLinkedTimes, 2);
}

TEST_F(SmallFishTest, FishThatCannotBeLostFollowsAtAnyDistance) {
    mainFish();
    SmallFishController& f = partnerFish({30, 0});
    // Cleared before the first frame runs, because at 30 units an ordinary following fish would be
    // lost at once.
    f.canBeLost = false;
    f.destinationType = dtMainFish;
    seconds(0.5f);
    EXPECT_EQ(f.destinationType, dtMainFish);
    EXPECT_LT(velocityOf(f).x, 0);
}

// One fish serves for the whole table: its state is overwritten before dead() is called and no
// frame runs in between, so the result comes from dead() alone.
TEST_F(SmallFishTest, OnlyAWaitingOrFollowingFishCanDie) {
    struct Case {
        DestinationType state;
        bool dies;
    };
    const Case cases[] = {{dtNone, true},       {dtMainFish, true}, {dtSayHello, false}, {dtFlower, false},
                          {dtPreFlower, false}, {dtLost, false},    {dtRecharge, false}, {dtMoveTo, false}};
    mainFish({-10, 0});
    SmallFishController& f = partnerFish({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        f.destinationType = c.state;
        f.dead();
        EXPECT_EQ(f.destinationType, c.dies ? dtDead : c.state);
    }
}

TEST_F(SmallFishTest, DeadFishIsRevivedOnlyByALivingMainFish) {
    struct Case {
        const char* name;
        DestinationType mainState;
        DestinationType expected;
    };
    const Case cases[] = {
        {"dead main fish", dtDead, dtDead},
        {"recharging main fish", dtRecharge, dtDead},
        {"living main fish", dtNone, dtSayHello},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        FishController& main = mainFish();
        // 5 units keeps the fish out of reach while it dies and the main fish gets its state;
        // moving it to 1 unit afterwards is what offers the revival.
        SmallFishController& f = partnerFish({5, 0});
        f.dead();
        ASSERT_EQ(f.destinationType, dtDead);
        main.destinationType = c.mainState;
        main.deadDuration = 5;
        main.reviveDelay = 5;
        place(f, {1, 0});
        // One frame is enough, and a revived fish goes straight into the greeting instead of
        // waiting first.
        frames(1);
        EXPECT_EQ(f.destinationType, c.expected);
    }
}

TEST_F(SmallFishTest, RevivedFishGetsItsColourBack) {
    mainFish();
    SmallFishController& f = partnerFish({5, 0});
    f.dead();
    // At 5 units nobody revives the fish, which leaves two seconds for its colour to change.
    seconds(2);
    auto* r = f.GetComponent<engine::SpriteRenderer>();
    EXPECT_NE(r->color, f.birthColor) << "a dead fish greys";
    place(f, {1, 0});
    frames(1);
    // The birth colour is back in full after the single frame that revives the fish, with no fade.
    EXPECT_EQ(r->color, f.birthColor);
}

TEST_F(SmallFishTest, The51stGreetingAwardsAchievement12Once) {
    manager(0, 0);
    mainFish();
    SmallFishController& a = partnerFish({1, 0}, "smallFish_red");
    SmallFishController& b = partnerFish({0, 1}, "smallFish_blue");
    // With 50 already counted, the greeting of a is the 51st and brings the award; that of b is
    // the 52nd and must not add a second entry.
    GameSaveData::current.smallFishLinkedTimes = 50;
    greet(a);
    greet(b);
    EXPECT_EQ(GameSaveData::current.smallFishLinkedTimes, 52);
    EXPECT_EQ(awardedCount(12), 1);
}

// No frame runs here, so the fish are listed as part of their creation and in that order. The
// second list stays empty because none of them has greeted yet.
TEST_F(SmallFishTest, PartnerFishListThemselvesWithTheMainFish) {
    FishController& main = mainFish();
    SmallFishController& a = partnerFish({8, 0}, "a");
    SmallFishController& b = partnerFish({0, 8}, "b");
    ASSERT_EQ(main.allSmallFishArray.size(), 2u);
    EXPECT_EQ(main.allSmallFishArray[0].get(), &a);
    EXPECT_EQ(main.allSmallFishArray[1].get(), &b);
    EXPECT_TRUE(main.smallFishArray.empty());
}

TEST_F(SmallFishTest, WithoutAMainFishAPartnerFishStaysInert) {
    SmallFishController& f = partnerFish({0, 0});
    // The state is forced so that the fish would pull if it had something to follow; the exact
    // zero velocity shows that an empty mainFish is tolerated.
    f.destinationType = dtMainFish;
    seconds(0.5f);
    EXPECT_FALSE(f.mainFish);
    EXPECT_EQ(velocityOf(f), Vec2{});
}

TEST_F(SmallFishTest, MoveToGlidesAndEndsWithinATenth) {
    mainFish({-10, 0});
    SmallFishController& f = partnerFish({0, 0});
    f.destinationType = dtMoveTo;
    f.destinationPos = {4, 0, 0};
    frames(1);
    // The first frame covers the whole distance times the frame time: 4 / 30, about 0.133 units.
    EXPECT_NEAR(posOf(f).x, 4.0f / 30, 1e-3f);
    // Ends the loop after 1000 frames if the fish does not arrive, so that the state check below
    // fails instead of the run hanging.
    int guard = 0;
    while (f.destinationType == dtMoveTo && guard++ < 1000) frames(1);
    EXPECT_EQ(f.destinationType, dtNone);
    EXPECT_LT(4 - posOf(f).x, 0.1f);
}

}  // namespace
}  // namespace fish_test
