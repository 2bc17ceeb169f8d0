// The black fish from its shipped prefab: what its sight light spots, the stare and the
// rush, catches and dodges with their achievements, the way round stones, purification;
// the level-7 chaser generator and the shock areas.

#include <gtest/gtest.h>

#include <filesystem>

#include "FishFixture.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Light2D.hpp"
#include "fish/BlackFishController.hpp"
#include "fish/BlackGeneratorController.hpp"
#include "fish/EnemyController.hpp"
#include "fish/ShouhuProperties.hpp"

namespace fish_test {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Fixture for the black fish, the chaser generator and the shock areas. Each scene gets a
// joystick, whose enable flag the tests use to give or take the player's control. The helpers
// place the shipped fish, stones and patrol points, after which the tests step frames and check
// states, counters and awards.
class BlackFishTest : public FishFixture {
protected:
    // The base set-up has to run first, because the joystick is created in the scene it provides.
    void SetUp() override {
        FishFixture::SetUp();
        Object* j = Object::create("MainJoystick", &scene());
        joystick = &j->AddComponent<engine::OnScreenJoystick>();
    }

    /// The shipped black fish at `at`, facing +x, standing still (no patrol point).
    BlackFishController& blackFish(Vec2 at = {0, 0}, float rotation = 0) {
        // Loads the real prefab, so a change to that file can change what these tests see.
        auto prefab = engine::assets().load<engine::Prefab>("prefabs/mech/black_fish.json");
        EXPECT_TRUE(prefab);
        Object* o = engine::instantiate(*prefab, nullptr, Vec3{at, 0}, rotation);
        return *o->GetComponent<BlackFishController>();
    }
    Object* stone(Vec2 at, float radius) {
        Object* o = Object::create("Stone", &scene());
        o->setTag("Stone");
        o->transform().setPosition(Vec3{at, 0});
        o->AddComponent<engine::CircleCollider2D>().radius = radius;
        return o;
    }
    // Makes a patrol point: an object that carries a radius and can be given to the black fish as
    // its destPoint.
    Object* point(const std::string& name, Vec2 at, float radius) {
        Object* o = Object::create(name, &scene());
        o->transform().setPosition(Vec3{at, 0});
        o->AddComponent<ShouhuProperties>().radius = radius;
        return o;
    }
    // Reads a shader parameter from the body's material, which is how the tests follow glow and
    // purification without rendering anything.
    static float bodyFloat(BlackFishController& f, const char* p) {
        return f.blackFishBody->GetComponent<engine::SpriteRenderer>()->material().getFloat(p);
    }
    // The frame is exactly as long as a fixed step, so that frames and physics steps run one to
    // one. Tests that count steps depend on this.
    void oneStep() { frames(1, engine::Time::fixedDeltaTime); }
    /// A fresh scene for the next case of a table.
    void restartScene() {
        // Every pointer and reference from the earlier scene is invalid after this, so a test must
        // create its fish, stones and manager again. The joystick pointer is renewed by SetUp.
        TearDown();
        SetUp();
    }
    // Looks only at whether the save file exists, not at what is in it.
    bool saved() const { return std::filesystem::exists(GameDataManager::savePath()); }

    engine::OnScreenJoystick* joystick = nullptr;
};

TEST_F(BlackFishTest, TheSightSpotsWhatIsInItsConeAndRangeButNotBehindStones) {
    struct Case {
        const char* name;
        Vec2 fishAt;
        bool stoneBetween;
        bool control;
        bool spotted;
    };
    // The case beside the fish is about 2.22 units away, nearer than the spotted one at 2.5, but
    // some 82 degrees off the facing direction. So the cone rules it out, not the range. The
    // no-control case repeats the first position, which leaves control as the only difference.
    const Case cases[] = {
        {"ahead and near", {2.5f, 0}, false, true, true},
        {"ahead, past the sensor", {3.9f, 0}, false, true, false},
        {"beside, out of the cone", {0.3f, 2.2f}, false, true, false},
        {"behind a stone", {3, 0}, true, true, false},
        {"near, but the player has no control", {2.5f, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartScene();
        manager(1, 0);
        GameSaveData::current.currentLevelNumber = 1;
        // Starts as true so that a sighting has something to clear; the last check of the loop
        // expects it false exactly when the fish was spotted.
        GameSaveData::current.level2NeverBeLooked = true;
        mainFish(c.fishAt);
        // The stone covers x from 1.6 to 2.2 on the straight line from the black fish at 0 to the
        // main fish at 3.
        if (c.stoneBetween) stone({1.9f, 0}, 0.3f);
        joystick->enable = c.control;
        BlackFishController& f = blackFish();
        frames(3);
        // dtSmallFish is the state the black fish is in while it stares at its prey, whether that
        // is the main fish or a partner.
        EXPECT_EQ(f.destinationType == dtSmallFish, c.spotted);
        EXPECT_EQ(Const::slowCount, c.spotted ? 1 : 0) << "only the main fish spotted slows the game";
        EXPECT_EQ(GameSaveData::current.level2NeverBeLooked, !c.spotted);
    }
    // A partner fish in sight is stared at too, without the slow-down.
    restartScene();
    // Kept well out of sight, so only the partner fish can cause the stare.
    mainFish({0, -8});
    partnerFish({2.5f, 0}, "#fish_red").destinationType = dtMainFish;
    BlackFishController& f = blackFish();
    frames(3);
    EXPECT_EQ(f.destinationType, dtSmallFish);
    EXPECT_EQ(Const::slowCount, 0);
}

TEST_F(BlackFishTest, StaresHalfASecondRushesOneAndAnEscapeCountsADodge) {
    manager(1, 0);
    // One short of twenty, so a single escape reaches the count that brings the award.
    GameSaveData::current.dodgeBlackAttack = 19;
    FishController& main = mainFish({2.5f, 0});
    BlackFishController& f = blackFish();
    frames(2);
    ASSERT_EQ(f.destinationType, dtSmallFish);
    double spottedAt = engine::Time::time;
    main.transform().setPosition(Vec3{0, 9, 0});  // the prey slips away during the stare
    // Zero stands for "not seen yet". The loop records the first moment of each state and ends
    // once the recovery is found.
    double rushAt = 0, recoverAt = 0;
    // The limit of 600 frames keeps a fish that never rushes or never recovers from hanging the
    // test; the two assertions after the loop then fail instead.
    for (int i = 0; i < 600 && !recoverAt; ++i) {
        frames(1);
        if (!rushAt && f.destinationType == dtRush) rushAt = engine::Time::time;
        // Recovery counts only after a rush was seen, so a recharge state from any other cause
        // cannot be taken for the end of the attack.
        if (rushAt && f.destinationType == dtRecharge) recoverAt = engine::Time::time;
    }
    ASSERT_GT(rushAt, 0);
    ASSERT_GT(recoverAt, 0);
    EXPECT_NEAR(rushAt - spottedAt, 0.5, 0.06) << "game seconds of staring, slowed or not";
    EXPECT_NEAR(recoverAt - rushAt, 1.0, 0.06);
    EXPECT_EQ(GameSaveData::current.dodgeBlackAttack, 20);
    EXPECT_EQ(awardedCount(5), 1) << "the twentieth escape";
    EXPECT_TRUE(saved()) << "awarded and saved at once";
    EXPECT_EQ(Const::slowCount, 0);
    seconds(6);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(f.destinationType, dtPatrol) << "the light came back to its colour";
    EXPECT_FLOAT_EQ(bodyFloat(f, "_FX_HDR"), 0);
}

TEST_F(BlackFishTest, WhatATouchDoesToTheFishItMeets) {
    struct Case {
        const char* name;
        bool partner;
        DestinationType partnerState;
        bool control;
        bool harmed;
    };
    // The two unharmed cases end differently. A greeting partner survives but still stops the
    // rush, while a main fish without control is passed over and the rush goes on.
    const Case cases[] = {
        {"the main fish during a rush", false, dtNone, true, true},
        {"the main fish while the player has no control", false, dtNone, false, false},
        {"a partner fish that follows", true, dtMainFish, true, true},
        {"a partner fish that greets", true, dtSayHello, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartScene();
        manager(1, 0);
        GameSaveData::current.attackedTimes = 19;
        // In the partner cases the main fish waits nine units away, so that only the partner at
        // 0.6 can be touched.
        FishController& main = mainFish(c.partner ? Vec2{0, -9} : Vec2{0.6f, 0});
        SmallFishController* small = nullptr;
        if (c.partner) {
            small = &partnerFish({0.6f, 0}, "#fish_red");
            small->destinationType = c.partnerState;
        }
        joystick->enable = c.control;
        BlackFishController& f = blackFish();
        // The rush is set up by hand instead of being reached through a stare. That is why the
        // slow moment is opened here too: ending the attack must have one to close, and the
        // slowCount check at the end of the loop relies on it.
        f.destinationType = dtRush;
        f.rushDelay = 1;
        Const::slowDown(0, 0.1f);
        frames(2);
        if (c.partner) {
            EXPECT_EQ(small->destinationType == dtDead, c.harmed);
            EXPECT_NE(f.destinationType, dtRush) << "the attack ends either way";
            EXPECT_EQ(GameSaveData::current.attackedTimes, 19);
        } else {
            EXPECT_EQ(main.destinationType == dtDead, c.harmed);
            EXPECT_EQ(f.destinationType != dtRush, c.harmed) << "a catch ends the rush";
            EXPECT_EQ(GameSaveData::current.attackedTimes, c.harmed ? 20 : 19);
            EXPECT_EQ(awardedCount(8), c.harmed ? 1 : 0);
            EXPECT_EQ(saved(), c.harmed);
        }
        // The case without control is still rushing here, so its slow moment may rightly remain
        // open and is not checked.
        if (f.destinationType != dtRush) {
            EXPECT_EQ(Const::slowCount, 0) << "the attack's slow moment closes";
        }
    }
}

TEST_F(BlackFishTest, AStoneAheadTurnsTheFishToTheFirstFreeWayCounterClockwise) {
    mainFish({0, -20});
    BlackFishController& f = blackFish();
    stone({3, 0}, 1);
    // Hands the new stone's position to the physics world, because the ray test is called
    // directly, with no physics step before it.
    engine::Physics2D::syncTransforms();
    Vec2 out{0, 0};
    ASSERT_TRUE(f.obstacleTest(6, out));
    // Rays at 0 and 10 degrees hit the stone; 20 degrees passes it.
    EXPECT_NEAR(engine::kRad2Deg * std::atan2(out.y, out.x), 20, 0.01);
    // The direction comes back scaled to the tested distance of 6, not as a unit vector.
    EXPECT_NEAR(out.length(), 6, 1e-4);
    EXPECT_FLOAT_EQ(f.dodgeDuration, 3);

    // Nothing ahead: patrolling tests every second step, and each test lowers the bias.
    restartScene();
    mainFish({0, -20});
    BlackFishController& g = blackFish();
    g.destPoint = point("#shouhu1", {0, 6}, 1);
    g.biasFactor = 10;
    // A negative dodge time means that no dodge is under way, so the fish patrols from the first
    // step.
    g.dodgeDuration = -1;
    for (int i = 0; i < 10; ++i) oneStep();
    // Ten steps with a test on every second one make five tests, each lowering the bias by one: 10
    // - 5 = 5.
    EXPECT_EQ(g.biasFactor, 5);
}

TEST_F(BlackFishTest, PurifiedItTurnsWhiteGreetsTheMainFishAndFollows) {
    FishController& main = mainFish({0, -9});
    BlackFishController& f = blackFish();
    f.destinationType = dtStop;
    f.becomeSmallWhite();
    EXPECT_TRUE(f.isSmallWhite);
    EXPECT_FALSE(f.light2d->gameObject().activeSelf()) << "the sight goes with the other children";
    EXPECT_TRUE(f.blackFishBody->activeSelf());
    EXPECT_FALSE(f.GetComponent<engine::Collider2D>()->enabled());
    // Long enough for the change to finish: by now the purification value has reached 5 and the
    // fish has shrunk to half size.
    seconds(3.5f);
    EXPECT_NEAR(bodyFloat(f, "_FX_purification"), 5, 1e-3);
    EXPECT_FLOAT_EQ(f.transform().localScale().x, 0.5f);

    f.destPoint = &main.gameObject();
    // Brought next to the purified fish so that the greeting starts at once; from its old place
    // nine units away the main fish would first have to be reached.
    main.transform().setPosition(f.transform().position() + Vec3{1, 0, 0});
    frames(2);
    EXPECT_EQ(f.destinationType, dtSayHello);
    seconds(1.3f);
    EXPECT_EQ(f.destinationType, dtMainFish);
    // A purified fish harms nobody.
    EXPECT_NE(main.destinationType, dtDead);
}

TEST_F(BlackFishTest, TheChaserGeneratorCountsCatchesAndLeavesAfterTheFifth) {
    std::vector<std::string> asked;
    // Collects the name of each scene that was asked for but could not be found. The list must be
    // empty at the end, which shows that the level's next scene exists.
    engine::SceneManager::onMissingScene = [&](const std::string& n) { asked.push_back(n); };
    FishController& main = mainFish({0, 0});
    main.isLevel7Part3 = true;
    Object* o = Object::create("BlackGenerator", &scene());
    o->SetActive(false);
    auto& gen = o->AddComponent<BlackGeneratorController>();
    gen.blackFish = engine::assets().load<engine::Prefab>("prefabs/mech/black_fish.json");
    o->SetActive(true);
    auto chasers = [] {
        int n = 0;
        // Adds a bool as 0 or 1, so only black fish marked as level 7 chasers are counted.
        for (BlackFishController* c : engine::findObjectsOfType<BlackFishController>()) n += c->isLevel7part3;
        return n;
    };
    seconds(2.9f);
    EXPECT_EQ(chasers(), 0);
    // The clock now stands at 3.1 s, just past the first spawn at 3. Five seconds later, at 8.1,
    // the second one from 8 s has come as well.
    seconds(0.2f);
    ASSERT_EQ(chasers(), 1) << "the first 3 s after the start";
    BlackFishController* first = engine::findObjectOfType<BlackFishController>();
    EXPECT_EQ(first->destinationType, dtMoveTo);
    EXPECT_FALSE(first->light2d->gameObject().activeSelf());
    Vec2 toFish = (main.transform().position() - first->transform().position()).xy();
    // A positive dot product means that the push is less than 90 degrees away from the line to the
    // main fish.
    EXPECT_GT(Vec2::dot(first->moveToForce.xy(), toFish), 0) << "pushes at the main fish";
    EXPECT_LT(first->moveToForce.length(), 50.001f);
    seconds(5);
    EXPECT_EQ(chasers(), 2) << "then every 5 s";

    // The chasers catch the fish, and each catch counts.
    EXPECT_GE(gen.deadCounter, 1);
    // Past the limit the next call still spawns, then the level moves on.
    // The fade ends in the scene switch to "Level7_part4".
    asked.clear();
    Const::nextSceneName.clear();
    gen.deadCounter = 5;
    // Removes the chasers so far, so that a count of one afterwards can only be the newly spawned
    // fish.
    for (BlackFishController* c : engine::findObjectsOfType<BlackFishController>())
        Object::Destroy(&c->gameObject());
    seconds(4.7f);
    ASSERT_EQ(chasers(), 0);
    // Steps frame by frame and stops at the first new chaser, so the exact frame of the spawn does
    // not matter as long as it comes within 20 frames.
    for (int i = 0; i < 20 && chasers() == 0; ++i) frames(1);
    EXPECT_EQ(chasers(), 1) << "the call that leaves still spawns";
    EXPECT_FALSE(gen.IsInvoking("createBlackFish"));
    // Waits up to 90 frames, about 3 s, for the fade to finish and name the next scene.
    for (int i = 0; i < 90 && Const::nextSceneName.empty(); ++i) frames(1);
    EXPECT_EQ(Const::nextSceneName, "Level7_part4");
    EXPECT_TRUE(asked.empty()) << "the scene ships";
    // The hook refers to the local list, so it has to be removed before that list goes out of
    // scope.
    engine::SceneManager::onMissingScene = nullptr;
}

TEST_F(BlackFishTest, AShockAreaKillsWhatTouchesItAndCountsTheMainFish) {
    manager(5, 0);
    // The award needs more than four shocks, so this one, the fifth, brings it.
    GameSaveData::current.attackedByShocked = 4;
    GameSaveData::current.level6NeverBeShocked = true;
    FishController& main = mainFish({0, 0});
    Object* bone = Object::create("fish_bone", &scene(), &main.transform());
    auto& boneSprite = bone->AddComponent<engine::SpriteRenderer>();
    // Starts invisible, so the high alpha seen after the touch can only come from the shock.
    boneSprite.color.a = 0;
    // Both partners wait at x 5, outside the area's radius of 1, while the main fish is shocked.
    // They are moved in later, so the two parts of the test do not mix.
    SmallFishController& small = partnerFish({5, 0});
    small.destinationType = dtMainFish;
    SmallFishController& greeting = partnerFish({5, 3}, "smallFish_yellow");
    Object* area = Object::create("Shock", &scene());
    area->transform().setPosition(Vec3{0, 0, 0});
    auto& c = area->AddComponent<engine::CircleCollider2D>();
    c.isTrigger = true;
    c.radius = 1;
    area->AddComponent<engine::AudioSource>().playOnAwake = false;
    area->AddComponent<EnemyController>();
    frames(3);
    EXPECT_EQ(main.destinationType, dtDead);
    EXPECT_GT(boneSprite.color.a, 0.8f) << "the skeleton flashes";
    EXPECT_EQ(GameSaveData::current.attackedByShocked, 5);
    EXPECT_EQ(awardedCount(17), 1) << "above four shocks";
    EXPECT_TRUE(saved());
    EXPECT_FALSE(GameSaveData::current.level6NeverBeShocked);
    seconds(1.5f);
    EXPECT_NEAR(boneSprite.color.a, 0, 0.01);

    small.transform().setPosition(Vec3{0, 0, 0});
    // The two partners now touch the same area and differ in state, which is what decides that one
    // dies and the other lives.
    greeting.destinationType = dtSayHello;
    greeting.transform().setPosition(Vec3{0, 0.2f, 0});
    frames(3);
    EXPECT_EQ(small.destinationType, dtDead);
    EXPECT_EQ(greeting.destinationType, dtSayHello) << "only a waiting or following fish can die";
}

}  // namespace
}  // namespace fish_test
