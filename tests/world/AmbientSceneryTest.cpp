// The scenery that needs no player: thunder and its flash, the canopy's parallax, the
// current strength and the waterfall's tint; and level 8's white guide.

#include <gtest/gtest.h>

#include "WorldFixture.hpp"
#include "engine/physics/Effectors.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "fish/BlackFishController.hpp"
#include "world/Level8WhiteGuide.hpp"
#include "world/ThunderGenerator.hpp"
#include "world/TreesController.hpp"
#include "world/WaterPushAreaInit.hpp"
#include "world/WaterfallColorInit.hpp"

namespace world_test {
namespace {

class AmbientSceneryTest : public WorldFixture {
protected:
    // Rounds instead of truncating, so a product that lands just under a whole number does not
    // lose a frame; 1.1 s becomes 33 frames at 30 a second.
    void seconds(float s) { frames(int(std::lround(s * 30))); }
};

// Strikes are not observed directly. The wait counts down, so a rise of more than half a second in
// delay() between two frames means a strike has just drawn a new one, and the game time of that
// frame is noted.
TEST_F(AmbientSceneryTest, ThunderComesAtOnceThenEveryTenToFifteenSecondsOfGameTime) {
    auto& volume = camera->gameObject().AddComponent<engine::PostProcessVolume>();
    camera->volume = &volume;
    // Switched off before the thunder wakes, so the check after waking shows that the thunder
    // itself turned the adjustments on.
    volume.colorAdjustments.active = false;
    Object* o = Object::create("Thunder", &scene());
    o->SetActive(false);
    o->AddComponent<engine::AudioSource>().playOnAwake = false;
    auto& flash = o->AddComponent<engine::SpriteRenderer>();
    flash.color = engine::Color(0, 0, 0, 0);
    auto& thunder = o->AddComponent<ThunderGenerator>();
    thunder.rippleSound = {engine::assets().load<engine::AudioClip>("audio/thunder_1.json")};
    o->SetActive(true);
    EXPECT_TRUE(volume.colorAdjustments.active) << "the flash needs the colour adjustments";

    std::vector<double> at;
    float last = 0;
    for (int i = 0; i < 30 * 60; ++i) {
        frames(1);
        if (thunder.delay() > last + 0.5f) at.push_back(engine::Time::time);
        last = thunder.delay();
        if (i == 30 * 20) {
            // Paused for 30 s: no thunder, and the wait resumes where it stood.
            Const::setTimeScale(0);
            // Read after the time scale is zero, so the 900 paused frames have to leave exactly
            // this value.
            float held = thunder.delay();
            frames(30 * 30);
            EXPECT_FLOAT_EQ(thunder.delay(), held);
            Const::setTimeScale(1);
        }
    }
    // The loop covers 60 s of game time, as the paused frames add none. With waits of at most 15
    // s, strikes fall by 0, 15, 30 and 45 s even in the slowest run, hence at least four.
    ASSERT_GE(at.size(), 4u);
    EXPECT_LT(at[0], 0.1) << "the first on the first frame";
    for (size_t i = 1; i < at.size(); ++i) {
        // Strikes are seen at frame ends, 1/30 s apart, so a gap can be off by about 0.033 s; the
        // tolerance of 0.05 covers that.
        EXPECT_GE(at[i] - at[i - 1], 10 - 0.05) << i;
        EXPECT_LE(at[i] - at[i - 1], 15 + 0.05) << i;
    }
    // Red and alpha differ on purpose: 5 x 0.6 gives 3, while the alpha of 0.3 would give 1.5.
    flash.color = engine::Color(0.6f, 0.6f, 0.6f, 0.3f);
    frames(1);
    EXPECT_FLOAT_EQ(volume.colorAdjustments.postExposure, 3) << "five stops times the flash's red";
}

TEST_F(AmbientSceneryTest, EachCurrentStrengthMultipliesEveryCurrentOnce) {
    Object* a = Object::create("CurrentA", &scene());
    a->AddComponent<engine::BoxCollider2D>().isTrigger = true;
    auto& ea = a->AddComponent<engine::AreaEffector2D>();
    ea.forceMagnitude = 3;
    Object* b = Object::create("CurrentB", &scene());
    b->AddComponent<engine::BoxCollider2D>().isTrigger = true;
    auto& eb = b->AddComponent<engine::AreaEffector2D>();
    eb.forceMagnitude = -1;
    // Added to an active object, so it acts at once and no frame is needed: its default strength
    // turns 3 into 6 and -1 into -2. Both currents must exist by then.
    Object::create("Strength", &scene())->AddComponent<WaterPushAreaInit>();
    EXPECT_FLOAT_EQ(ea.forceMagnitude, 6);
    EXPECT_FLOAT_EQ(eb.forceMagnitude, -2);
    Object* second = Object::create("Strength2", &scene());
    // Kept inactive until the amplifier is set, otherwise the default would be applied on adding.
    // The result builds on the first strength: 6 x 1.5 = 9.
    second->SetActive(false);
    second->AddComponent<WaterPushAreaInit>().amplifier = 1.5f;
    second->SetActive(true);
    EXPECT_FLOAT_EQ(ea.forceMagnitude, 9) << "two strengths in a scene multiply twice";

    // The fish is pushed: a body in the current gains speed along it.
    a->GetComponent<engine::BoxCollider2D>()->size = {10, 10};
    // A global angle of 90 degrees points straight up whatever the object's rotation, which is why
    // the fish's y speed is the one checked.
    ea.forceAngle = 90;
    ea.useGlobalAngle = true;
    FishController& fish = mainFish({0, 0});
    frames(30);
    EXPECT_GT(fish.GetComponent<engine::Rigidbody2D>()->velocity().y, 1);
}

TEST_F(AmbientSceneryTest, TheWaterfallTakesItsLevelsColourAndTheCanopyDriftsAgainstTheCamera) {
    struct Case {
        int levelNum;
        int index;
    };
    // The colour index is the level number less one, except that 101 shares the first colour with
    // level 1.
    for (const Case& c : {Case{1, 0}, Case{101, 0}, Case{5, 4}, Case{8, 7}}) {
        SCOPED_TRACE(c.levelNum);
        restart();
        gamePlay(c.levelNum);
        Object* o = Object::create("Waterfall", &scene());
        o->SetActive(false);
        auto& sprite = o->AddComponent<engine::SpriteRenderer>();
        o->AddComponent<WaterfallColorInit>();
        o->SetActive(true);
        EXPECT_EQ(sprite.material().getColor("_Color0"), Const::LevelColor[size_t(c.index)]);
    }
    Object* trees = Object::create("Trees", &scene());
    trees->AddComponent<TreesController>();
    camera->transform().setPosition(Vec3{10, -5, -10});
    frames(1);
    // In x and y the canopy stands at a fifth of the camera's position with the sign turned: 10
    // gives -2 and -5 gives 1. The z of -2 does not follow that turn of sign.
    EXPECT_EQ(trees->transform().position(), (Vec3{-2, 1, -2}));
}

TEST_F(AmbientSceneryTest, TheWhiteGuideLeadsToTheNearestFishThenToTheNearestClosedFlower) {
    FishController& main = mainFish({0, 0});
    auto prefab = engine::assets().load<engine::Prefab>("prefabs/mech/black_fish.json");
    Object* guideObject = engine::instantiate(*prefab, nullptr, Vec3{0, 5, 0}, 0.0f);
    auto* guideFish = guideObject->GetComponent<BlackFishController>();
    // Nothing hands this object to the guide; it is found by its name, so the name must stay as it
    // is.
    Object* home = Object::create("#shouhu1", &scene());
    home->transform().setPosition(Vec3{0, 9, 0});
    // The farther fish (8 units) is listed before the nearer one (3 units), so picking the first
    // listed and picking the nearest give different answers. The flowers below are ordered the
    // same way, 9 before 4.
    SmallFishController& far = follower(main, {8, 0}, "#fish_white1", dtNone);
    SmallFishController& near = follower(main, {-3, 0}, "#fish_white2", dtNone);
    main.smallFishArray.clear();
    FlowerController& flowerFar = flower({-9, 0});
    FlowerController& flowerNear = flower({4, 0});
    Object* o = Object::create("WhiteFishGuide", &scene());
    auto& guide = o->AddComponent<Level8WhiteGuide>();
    guide.smallWhiteFishes = {&far.gameObject(), &near.gameObject()};
    guide.whiteFlowers = {&flowerFar.gameObject(), &flowerNear.gameObject()};
    guide.whiteFishController = guideFish;
    frames(1);

    guide.startGuide(true);
    EXPECT_TRUE(guideFish->isBigWhite);
    EXPECT_EQ(guideFish->destPoint.get(), &main.gameObject());
    ASSERT_EQ(guideFish->destinationArray.size(), 2u);
    EXPECT_EQ(guideFish->destinationArray[1].get(), &far.gameObject()) << "first the first fish listed";
    // The target is chosen again by the repeating guideStep, not by startGuide, so time has to
    // pass before the nearest fish replaces the first listed.
    seconds(1.1f);
    EXPECT_EQ(guideFish->destinationArray[1].get(), &near.gameObject()) << "then the nearest to the player";

    near.destinationType = dtMainFish;  // picked up: now the nearest closed flower
    // Slot 1 of destinationArray holds the target, and this index makes it the current leg.
    // Without it the new flower would show in the array but destPoint need not follow. The far
    // fish is still not picked up here: one in tow is enough to move on to flowers.
    guideFish->patrolIndex = 1;
    seconds(1);
    EXPECT_EQ(guideFish->destinationArray[1].get(), &flowerNear.gameObject());
    EXPECT_EQ(guideFish->destPoint.get(), &flowerNear.gameObject()) << "on its way out it heads there";

    // Everything done: the guide goes home and stops.
    near.destinationType = dtFlower;
    far.destinationType = dtFlower;
    flowerNear.isBlossomForever = true;
    flowerFar.isBlossomForever = true;
    seconds(2.1f);
    EXPECT_EQ(guideFish->destPoint.get(), home);
    EXPECT_FALSE(guide.IsInvoking("guideStep"));
    EXPECT_NE(main.destinationType, dtDead) << "the big white fish harms nobody";
}

}  // namespace
}  // namespace world_test
