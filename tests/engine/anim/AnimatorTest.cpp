// The animator on the flower fixture: states, transitions, triggers, exit
// times, events, the pose it writes, and the time it runs on.

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/render/Sprite.hpp"
#include "tests/engine/anim/AnimFixture.hpp"

using namespace engine;
using engine::test::AnimTest;

namespace {

// Thirty steps make one second, so the frame counts in the tests read as thirtieths of a second.
constexpr float kFrame = 1.0f / 30.0f;

// Gives the bare state name, without the layer prefix that IsName also accepts.
std::string stateOf(const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; }

}  // namespace

TEST_F(AnimTest, StartsInTheDefaultStateAndLoopsItsClip) {
    Flower f = makeFlower();
    frames(45, kFrame);
    // 45 frames are 1.5 s of a 1 s clip, so the normalised time is 1.5 and is not wrapped to 0.5.
    AnimatorStateInfo info = f.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Blossom"));
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-3f);  // keeps growing past one pass
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_NEAR(f.root->transform().localRotation(), 45.0f, 0.1f);  // half-way through the second pass
}

TEST_F(AnimTest, BoolConditionSwitchesTheSameFrame) {
    Flower f = makeFlower();
    frames(3, kFrame);
    f.animator->SetBool("isBlossom", true);
    EXPECT_TRUE(f.animator->GetBool("isBlossom"));
    frames(1, kFrame);
    EXPECT_EQ(stateOf(*f.animator), "Blossom");
    // The frame that switches does not count towards the new state: Blossom is entered at exactly
    // 0 and starts to advance on the next frame.
    EXPECT_FLOAT_EQ(f.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimTest, AnyStateTriggerIsConsumedAndWaitsWhileItCannotFire) {
    Flower f = makeFlower();
    frames(1, kFrame);
    f.animator->SetTrigger("FlowerShake");
    frames(1, kFrame);
    EXPECT_EQ(stateOf(*f.animator), "Shake");
    EXPECT_FALSE(f.animator->GetBool("FlowerShake")) << "the transition consumes its trigger";

    // Shake cannot restart itself: the trigger stays set and the state runs on.
    frames(3, kFrame);
    f.animator->SetTrigger("FlowerShake");
    frames(3, kFrame);
    EXPECT_EQ(stateOf(*f.animator), "Shake");
    // Six frames since entry are 0.2 s of the 0.5 s clip, so 0.4. Had the second trigger restarted
    // Shake, the value would be smaller.
    EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 6 * kFrame / 0.5f, 1e-3f);
    EXPECT_TRUE(f.animator->GetBool("FlowerShake"));

    // Back in Idle (exit time 1 of the 0.5 s clip), the waiting trigger fires at once.
    frames(12, kFrame);
    // Shake had 0.3 s left, about nine frames. The twelve frames therefore cover its exit to Idle
    // and the new entry that the waiting trigger causes.
    EXPECT_EQ(stateOf(*f.animator), "Shake");
    EXPECT_FALSE(f.animator->GetBool("FlowerShake"));

    f.animator->SetTrigger("FlowerShake");
    f.animator->ResetTrigger("FlowerShake");
    // Twenty frames, about 0.67 s, outlast the 0.5 s shake, so the state has returned to Idle with
    // no trigger waiting.
    frames(20, kFrame);
    EXPECT_EQ(stateOf(*f.animator), "Idle") << "a reset trigger fires nothing";
}

TEST_F(AnimTest, ExitTimeTransitionFiresAtNormalisedOne) {
    Flower f = makeFlower();
    f.animator->SetBool("isBlossom", true);
    frames(1, kFrame);
    ASSERT_EQ(stateOf(*f.animator), "Blossom");
    // The first frame entered Blossom at 0, so 29 more bring it to about 29/30, just short of the
    // exit time. The two frames after that leave one to spare, since adding 1/30 repeatedly is not
    // exact.
    frames(29, kFrame);
    EXPECT_EQ(stateOf(*f.animator), "Blossom");
    EXPECT_LT(f.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    frames(2, kFrame);
    EXPECT_EQ(stateOf(*f.animator), "Stay");
    // The end pose of the non-looping clip stays written.
    EXPECT_NEAR(f.petal->transform().localPosition().x, 2.0f, 1e-4f);
}

TEST_F(AnimTest, EventsFireOncePerPassWithTheirArgument) {
    Flower f = makeFlower();
    // 91 frames are about 3.03 s and pass the events at 0.5, 1.5 and 2.5 s. The extra frame keeps
    // the count clear of rounding at the third pass's end.
    frames(91, kFrame);  // three passes of the looping idle clip, event at 0.5 of each
    EXPECT_EQ(f.probe->calls, (std::vector<std::string>{"OnPetal:1", "OnPetal:1", "OnPetal:1"}));

    f.probe->calls.clear();
    f.animator->SetBool("isBlossom", true);
    // Two seconds are longer than Blossom runs, so an event that fired again at the clip's end or
    // in Stay would appear as an extra entry.
    frames(60, kFrame);
    EXPECT_EQ(f.probe->calls, (std::vector<std::string>{"OnPetal:7", "StartProgress"}));
}

TEST_F(AnimTest, OneLongStepFiresEveryEventItPassesInOrder) {
    Flower f = makeFlower();
    // One 3.2 s step crosses the event at 0.5, 1.5 and 2.5 s but stops before 3.5, so a long frame
    // loses no events and invents none.
    f.animator->Update(3.2f);
    EXPECT_EQ(f.probe->calls, (std::vector<std::string>{"OnPetal:1", "OnPetal:1", "OnPetal:1"}));

    f.probe->calls.clear();
    // Play enters the state directly, without the isBlossom condition.
    f.animator->Play("Blossom");
    f.animator->Update(0);
    EXPECT_TRUE(f.probe->calls.empty()) << "applying the pose passes no time";
    f.animator->Update(0.99f);
    EXPECT_EQ(f.probe->calls, (std::vector<std::string>{"OnPetal:7", "StartProgress"}));
}

TEST_F(AnimTest, EventListenersHearEveryEvent) {
    Flower f = makeFlower();
    std::vector<std::string> heard;
    f.animator->addEventListener(
        [&](const AnimationEvent& e) { heard.push_back(e.method + ":" + e.arg.dump()); });
    f.animator->Update(0.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"OnPetal:1"}));
}

TEST_F(AnimTest, DisabledAnimatorNeitherMovesNorFires) {
    Flower f = makeFlower();
    // Six frames are 0.2 s, before the idle event at 0.5 s, so the call list is still empty when
    // the animator is disabled. The two seconds that follow would pass that event several frames
    // over if time still ran.
    frames(6, kFrame);
    float rotation = f.root->transform().localRotation();
    f.animator->setEnabled(false);
    frames(60, kFrame);
    EXPECT_FLOAT_EQ(f.root->transform().localRotation(), rotation);
    EXPECT_TRUE(f.probe->calls.empty());

    // Enabling again starts over from the default state, as after a fresh load.
    f.animator->SetBool("isBlossom", true);
    // The bool is set after disabling and survives because parameters are reset when the animator
    // is disabled, not when it is enabled. The restart begins in the default state, and the first
    // frame then takes the transition to Blossom.
    f.animator->setEnabled(true);
    frames(1, kFrame);
    EXPECT_EQ(stateOf(*f.animator), "Blossom") << "parameters set while disabled are kept";
}

TEST_F(AnimTest, DisablingResetsParametersUnlessAskedToKeepThem) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "reset");
        Flower f = makeFlower();
        f.animator->keepAnimatorStateOnDisable = keep;
        f.animator->SetInteger("phase", 3);
        // Deactivating the object also disables its animator, and that is where the parameters go
        // back to their defaults; for phase the default is 0.
        f.root->SetActive(false);
        f.root->SetActive(true);
        EXPECT_EQ(f.animator->GetInteger("phase"), keep ? 3 : 0);
    }
}

TEST_F(AnimTest, PlayRewindsAndUpdateZeroAppliesThePoseAtOnce) {
    Flower f = makeFlower();
    f.animator->SetBool("isBlossom", true);
    frames(20, kFrame);
    // Blossom has run for 19 frames, about 0.63, which is past the key that hides the bud. Without
    // this check, finding the bud active after the rewind would prove nothing.
    ASSERT_FALSE(f.bud->activeSelf());

    f.animator->Play("Blossom", 0, 0);
    EXPECT_FLOAT_EQ(f.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Play sets the state and its time; the pose reaches the objects with the next Update. A step
    // of zero writes it without moving time on.
    f.animator->Update(0);
    EXPECT_EQ(f.petal->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_TRUE(f.bud->activeSelf());

    f.animator->Play("Blossom", 0, 0.5f);
    f.animator->Update(0);
    EXPECT_NEAR(f.petal->transform().localPosition().y, 2.0f, 1e-4f);
    EXPECT_FALSE(f.bud->activeSelf());
}

// A normalised time in Blossom and the values the clip should have written there. The sprite is
// matched as part of the sprite's name, not as the whole of it.
struct PoseCase {
    const char* name;
    float normalizedTime;
    Vec2 position;
    Color color;
    bool budActive;
    float fxOpen;
    const char* sprite;
};

TEST_F(AnimTest, ClipKeysChildPositionColourActiveMaterialAndSprite) {
    // Position and the material value are linear: at 0.25, x is 2 * 0.25 = 0.5 and y is 4 * 0.25 =
    // 1. Colour follows the smooth curve s = 3t² - 2t³ from {1, 1, 1, 0} to {1, 0.5, 0, 1}. That
    // gives s = 0.15625 at 0.25, 0.5 at 0.5 and 0.896 at 0.8, so green at 0.8 is 1 - 0.5 * 0.896 =
    // 0.552. The sprite and the bud's active flag cannot blend and jump at their keys.
    const PoseCase cases[] = {
        {"start", 0.0f, {0, 0}, {1, 1, 1, 0}, true, 0, "white_square"},
        {"quarter",
         0.25f,
         {0.5f, 1},
         {1, 1 - 0.5f * 0.15625f, 1 - 0.15625f, 0.15625f},
         true,
         0.5f,
         "white_square"},
        {"half, smooth colour", 0.5f, {1, 2}, {1, 0.75f, 0.5f, 0.5f}, false, 1, "white_square"},
        {"stepped sprite",
         0.8f,
         {1.6f, 3.2f},
         {1, 0.5f + 0.5f * (1 - 0.896f), 1 - 0.896f, 0.896f},
         false,
         1.6f,
         "petal"},
    };
    Flower f = makeFlower();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one flower; jumping to an absolute time makes the result independent of
        // the case before.
        f.animator->Play("Blossom", 0, c.normalizedTime);
        f.animator->Update(0);
        Vec3 p = f.petal->transform().localPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-4f);
        EXPECT_NEAR(p.y, c.position.y, 1e-4f);
        Color col = f.petalRenderer->color;
        EXPECT_NEAR(col.r, c.color.r, 1e-3f);
        EXPECT_NEAR(col.g, c.color.g, 1e-3f);
        EXPECT_NEAR(col.b, c.color.b, 1e-3f);
        EXPECT_NEAR(col.a, c.color.a, 1e-3f);
        EXPECT_EQ(f.bud->activeSelf(), c.budActive);
        EXPECT_NEAR(f.petalRenderer->material().getFloat("_FX_open"), c.fxOpen, 1e-4f);
        ASSERT_TRUE(f.petalRenderer->sprite);
        EXPECT_NE(f.petalRenderer->sprite->name().find(c.sprite), std::string::npos)
            << f.petalRenderer->sprite->name();
    }
}

TEST_F(AnimTest, SpeedsMultiply) {
    Flower f = makeFlower();
    // 2 * 0.5 gives a rate of 1, so 15 frames reach 0.5. Ignoring the rate parameter would give
    // 1.0, and ignoring the animator's speed 0.25.
    f.animator->speed = 2;
    f.animator->SetFloat("rate", 0.5f);
    frames(15, kFrame);
    EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    f.animator->speed = 0;
    frames(15, kFrame);
    EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f) << "speed 0 freezes";
}

TEST_F(AnimTest, UnscaledAnimatorsRunWhileTimeStandsStill) {
    Flower game = makeFlower();
    Flower menu = makeFlower();
    menu.animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    // The scale is global, so it is put back before the checks and does not leak into later tests.
    Time::timeScale = 0;
    frames(15, kFrame);
    Time::timeScale = 1;
    EXPECT_FLOAT_EQ(game.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_NEAR(menu.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

TEST_F(AnimTest, UnknownParametersWarnOnceAndChangeNothing) {
    Flower f = makeFlower();
    f.animator->SetBool("noSuchThing", true);
    f.animator->SetBool("noSuchThing", true);
    // The call must not convert 1 to true; if it did, the state below would be Blossom and not
    // Idle.
    f.animator->SetInteger("isBlossom", 1);  // a bool, not an int
    EXPECT_EQ(logs.count("'noSuchThing' does not exist"), 1);
    frames(2, kFrame);
    EXPECT_EQ(stateOf(*f.animator), "Idle");
}

TEST_F(AnimTest, CrossfadeBlendsSharedPropertiesOverItsDuration) {
    std::string error;
    // Both curves hold a constant, 0 in A and 100 in B, so a rotation in between can come from
    // blending alone.
    auto c = parseAnimatorController(R"({
        "parameters": [{"name": "go", "type": "trigger"}],
        "states": [
          {"name": "A", "clip": {"length": 1, "loop": true, "curves": [{"property": "rotation", "keys": [{"time": 0, "value": 0}]}]},
           "transitions": [{"to": "B", "conditions": [{"parameter": "go"}], "duration": 0.5}]},
          {"name": "B", "clip": {"length": 1, "curves": [{"property": "rotation", "keys": [{"time": 0, "value": 100}]}]}}
        ]})",
                                     "fade", error);
    ASSERT_TRUE(c) << error;
    Object* o = Object::create("o", &scene());
    auto& a = o->AddComponent<Animator>();
    a.controller = c;
    a.SetTrigger("go");
    // A zero step is enough to take the trigger and start the fade, with no part of its duration
    // used up.
    a.Update(0);
    EXPECT_TRUE(a.IsInTransition(0));
    // 0.25 of the 0.5 duration gives B a weight of one half: 0.5 * 0 + 0.5 * 100 = 50. The next
    // step brings the total to 0.55, which ends the fade and leaves B alone.
    a.Update(0.25f);
    EXPECT_NEAR(o->transform().localRotation(), 50.0f, 1e-3f);
    a.Update(0.3f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_NEAR(o->transform().localRotation(), 100.0f, 1e-3f);
}

TEST_F(AnimTest, ScenesSetTheControllerByPath) {
    std::string error;
    // Scene data names the controller by asset path and the update mode by enumerator name, and
    // loading turns them into a controller object and an enum value.
    auto built = buildScene(json::parse(R"({"objects": [{"name": "Flower", "components": [
        {"type": "Animator", "controller": "anim/test/flower.controller.json", "speed": 2, "updateMode": "UnscaledTime"}]}]})"),
                            "AnimScene", "anim_scene.json", error);
    ASSERT_TRUE(built) << error;
    Object* o = built->find("Flower");
    ASSERT_TRUE(o);
    auto* a = o->GetComponent<Animator>();
    ASSERT_TRUE(a && a->controller);
    EXPECT_EQ(a->speed, 2);
    EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(a->HasState(0, "Blossom"));
}
