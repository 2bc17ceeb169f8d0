// Gates and hazards: the open-gate hub reaching only the gates that listen, the dissolving
// gate, the iron gate's gears, the gecko gate, blinking obstacles and fires on game time,
// and the gate of level 1's second scene opening because its part's script asks.

#include <gtest/gtest.h>

#include "WorldFixture.hpp"
#include "engine/anim/FrameSequencePlayer.hpp"
#include "engine/core/Scene.hpp"
#include "fish/EnemyController.hpp"
#include "world/GameEvents.hpp"
#include "world/LightFireController.hpp"
#include "world/OpenGateController.hpp"
#include "world/OpenGekoGateController.hpp"
#include "world/OpenIronGateController.hpp"
#include "world/SwitchController.hpp"

namespace world_test {
namespace {

// Reads a gate's state from two signs: the blocker's active flag, which drops the moment the gate
// opens, and the sprite material's _FX value, which is 1 on a gate that has not begun to dissolve.
class GateTest : public WorldFixture {
protected:
    GameEvents& hub() {
        Object* o = Object::create("GameEvents", &scene());
        return o->AddComponent<GameEvents>();
    }
    /// A dissolving gate: a sprite, an optional second half, a blocker and an optional frozen tree.
    OpenGateController& dissolvingGate(const std::string& name, bool withSecondHalf, bool withTree,
                                       Object* parent = nullptr) {
        Object* o = Object::create(name, &scene(), parent ? &parent->transform() : nullptr);
        // Kept inactive while the halves, blocker and tree are built, so the gate does not wake
        // before its fields point at them.
        o->SetActive(false);
        Object* half = Object::create("Half", &scene(), &o->transform());
        half->AddComponent<engine::SpriteRenderer>();
        Object* blocker = Object::create("Blocker", &scene(), &o->transform());
        blocker->AddComponent<engine::BoxCollider2D>();
        auto& g = o->AddComponent<OpenGateController>();
        g.gate = half;
        g.gateCollider = blocker;
        if (withSecondHalf) {
            Object* half2 = Object::create("Half2", &scene(), &o->transform());
            half2->AddComponent<engine::SpriteRenderer>();
            g.gate2 = half2;
        }
        if (withTree) {
            Object* tree = Object::create("Tree", &scene(), &o->transform());
            g.tree1Anim = &tree->AddComponent<engine::Animator>();
            // The choice of controller does not matter here, since the tests look only at the
            // animator's speed: 0 while the gate is closed, 1 once it has dissolved.
            g.tree1Anim->controller = controller("light.controller.json");
        }
        // Under an inactive parent this sets only the object's own flag; the gate then starts when
        // the parent is switched on, as GateC does under Part3.
        o->SetActive(true);
        return g;
    }
    // Asks for the blocker's own flag, not whether it is active in the scene, so a gate inside a
    // part that is still switched off also counts as closed.
    static bool closed(const OpenGateController& g) { return g.gateCollider->activeSelf(); }
    // Gives -1 when the renderer has no material, a value outside the 0 to 1 of a dissolve. The
    // half must carry a SpriteRenderer.
    static float fx(const engine::Object& half) {
        const engine::Material* m = half.GetComponent<engine::SpriteRenderer>()->activeMaterial();
        return m ? m->getFloat("_FX", -1) : -1;
    }
};

TEST_F(GateTest, TheHubOpensEveryStartedGateAndNoOther) {
    GameEvents& events = hub();
    frames(1);
    events.OpenGate();  // nothing listens yet: nothing happens
    OpenGateController& a = dissolvingGate("GateA", true, true);
    OpenGateController& b = dissolvingGate("GateB", false, false);
    Object* laterPart = Object::create("Part3", &scene());
    laterPart->SetActive(false);
    OpenGateController& c = dissolvingGate("GateC", false, false, laterPart);
    // Gives both live gates time to start and subscribe; GateC cannot, as its parent is off, so
    // the count is 2 and not 3.
    frames(2);
    EXPECT_EQ(events.listenerCount(), 2u);
    EXPECT_FLOAT_EQ(a.tree1Anim->speed, 0) << "the trees stand still until the gate is open";

    GameEvents::openCurrent();
    EXPECT_FALSE(closed(a)) << "the fish may pass at once";
    EXPECT_FALSE(closed(b));
    EXPECT_TRUE(closed(c)) << "a gate in a part not yet started has not subscribed";
    frames(45);  // 1.5 s: half way through the dissolve
    EXPECT_GT(a.dissolve(), 0.05f);
    EXPECT_LT(a.dissolve(), 0.95f);
    EXPECT_FLOAT_EQ(fx(*a.gate), fx(*a.gate2)) << "both halves share one material copy";
    frames(50);
    EXPECT_FLOAT_EQ(a.dissolve(), 0);
    EXPECT_FLOAT_EQ(b.dissolve(), 0);
    EXPECT_FLOAT_EQ(a.tree1Anim->speed, 1);

    // A destroyed gate leaves the hub; the rest still open.
    laterPart->SetActive(true);
    frames(1);
    // GateA and GateB have dissolved to 0 by now, so a material shared between gates would show 0
    // on GateC too.
    EXPECT_FLOAT_EQ(fx(*c.gate), 1) << "each gate dissolves its own copy";
    Object::Destroy(&b.gameObject());
    frames(1);
    // Again 2, but now GateA and GateC: GateC subscribed when its part was switched on, GateB left
    // when destroyed, and GateA stays listed although it is open.
    EXPECT_EQ(events.listenerCount(), 2u);
    events.OpenGate();
    EXPECT_FALSE(closed(c));
}

TEST_F(GateTest, GearsLightOneByOneAndTurnAsTheIronGateOpens) {
    Object* o = Object::create("IronGate", &scene());
    o->SetActive(false);
    o->AddComponent<engine::AudioSource>().playOnAwake = false;
    auto& anim = o->AddComponent<engine::Animator>();
    auto gateController = std::make_shared<engine::AnimatorController>();
    gateController->parameters.push_back({"OpenGate", engine::AnimatorParameterType::Trigger, 0});
    engine::AnimatorLayer layer;
    layer.states.push_back({});
    layer.states.back().name = "Closed";
    // push_back copies the layer, so its state has to be filled in before this line.
    gateController->layers.push_back(layer);
    anim.controller = gateController;
    Object* gear1 = Object::create("Gear1", &scene(), &o->transform());
    gear1->AddComponent<engine::SpriteRenderer>();
    Object* gear3 = Object::create("Gear3", &scene(), &o->transform());
    gear3->AddComponent<engine::SpriteRenderer>();
    // Starts at 30 degrees to tell a relative turn from an absolute one: a full turn must end at
    // 30 + 360 = 390, and the angle is read without wrapping back to 30.
    gear3->transform().setLocalRotation(30);
    Object* blocker = Object::create("Blocker", &scene(), &o->transform());
    blocker->AddComponent<engine::BoxCollider2D>();
    auto& gate = o->AddComponent<OpenIronGateController>();
    gate.gateAnim = &anim;
    gate.gear1 = gear1;
    gate.gear1Color = engine::Color(1, 0.5f, 0, 1);
    gate.gear3 = gear3;
    gate.gateCollider = blocker;
    o->SetActive(true);
    frames(1);
    const engine::Material& m1 = *gear1->GetComponent<engine::SpriteRenderer>()->activeMaterial();
    EXPECT_EQ(m1.getColor("_ColorHDR"), engine::Color(1, 0.5f, 0, 1));
    // gearGlow counts from 0, so index 0 is gear1 and index 2 is gear3.
    EXPECT_FLOAT_EQ(gate.gearGlow(0), 0) << "dark until lit";

    gate.LightGear2();  // no second gear: nothing
    gate.LightGear1();
    frames(20);
    EXPECT_FLOAT_EQ(gate.gearGlow(0), 10);
    EXPECT_FLOAT_EQ(gate.gearGlow(2), 0) << "only the gear called lights";
    gate.LightGear1();  // again: the flicker runs once more from dark
    frames(1);
    EXPECT_LT(gate.gearGlow(0), 10);
    gate.LightGear3();
    frames(20);
    EXPECT_FLOAT_EQ(gate.gearGlow(0), 10);
    EXPECT_FLOAT_EQ(gate.gearGlow(2), 10);

    gate.OpenIronGate();
    EXPECT_FALSE(blocker->activeSelf());
    frames(100);
    EXPECT_NEAR(gear1->transform().localRotation(), 360, 0.01f);
    EXPECT_NEAR(gear3->transform().localRotation(), 390, 0.01f) << "a full turn from where it stood";
}

TEST_F(GateTest, TheGeckoGatePlaysItsLayersAndLetsThrough) {
    Object* o = Object::create("GekoGate", &scene());
    o->SetActive(false);
    auto& player = o->AddComponent<engine::FrameSequencePlayer>();
    player.composition = engine::assets().load<engine::Composition>("anim/mech/gecko_gate.comp.json");
    player.playOnStart = false;
    Object* blocker = Object::create("Blocker", &scene(), &o->transform());
    blocker->AddComponent<engine::BoxCollider2D>();
    auto& gate = o->AddComponent<OpenGekoGateController>();
    gate.gateCollider = blocker;
    o->SetActive(true);
    frames(2);
    EXPECT_FALSE(player.isPlaying());
    gate.DirectOpen();
    EXPECT_FALSE(blocker->activeSelf());
    frames(2);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_GT(player.currentFrame(), 0);
}

TEST_F(GateTest, BlinkingElementsFollowTheirOwnTimersOnGameTime) {
    struct Case {
        const char* name;
        float timeScale;
    };
    for (const Case& c : {Case{"normal time", 1}, Case{"slowed to a tenth", 0.1f}}) {
        SCOPED_TRACE(c.name);
        restart();
        Const::setTimeScale(c.timeScale);
        Object* o = Object::create("Switch", &scene());
        o->SetActive(false);
        Object* a = Object::create("PowerA", &scene(), &o->transform());
        Object* b = Object::create("PowerB", &scene(), &o->transform());
        auto& s = o->AddComponent<SwitchController>();
        s.powers = {a, b};
        // The lists run parallel to powers: entry 0 gives PowerA 2 s on and 1 s off, entry 1 gives
        // PowerB 1 s on and 3 s off.
        s.playDuration = {2, 1};
        s.stopDurtaion = {1, 3};
        o->SetActive(true);
        // Sampled in the middle of each half second of game time, for 6 s.
        const float step = 0.5f / c.timeScale;
        std::string seenA, seenB;
        // The step is real time: 0.5 s at normal speed, 5 s at a tenth. Starting half a step in
        // (7.5 rounded to 8 frames, or 75) puts the samples near 0.25, 0.75, 1.25 s of game time
        // and so on, clear of the switches, which fall on whole seconds.
        frames(int(std::lround(step * 0.5f * 30)));
        for (int i = 0; i < 12; ++i) {
            seenA += a->activeSelf() ? '#' : '.';
            seenB += b->activeSelf() ? '#' : '.';
            frames(int(std::lround(step * 30)));
        }
        // PowerA's period of 3 s is 6 samples, 4 on and 2 off, seen twice. PowerB's 4 s are 8
        // samples, 2 on and 6 off, so its string ends inside the second off time.
        EXPECT_EQ(seenA, "####..####..") << "on 2 s, off 1 s";
        EXPECT_EQ(seenB, "##......##..") << "on 1 s, off 3 s, independently";
        // The scale is global and not part of the scene, so it goes back to 1 before the next
        // case.
        Const::setTimeScale(1);
    }
}

TEST_F(GateTest, FiresCrackleWhileTheyBurnAndHurtOnlyThen) {
    // The fish starts 5 units below the fire, well outside its radius of 0.5, so the flame cannot
    // touch it until the test moves it.
    FishController& fish = mainFish({0, -5});
    Object* o = Object::create("Fires", &scene());
    o->SetActive(false);
    Object* fire = Object::create("Fire0", &scene(), &o->transform());
    auto& area = fire->AddComponent<engine::CircleCollider2D>();
    area.isTrigger = true;
    area.radius = 0.5f;
    fire->AddComponent<engine::AudioSource>().playOnAwake = false;
    fire->AddComponent<EnemyController>();
    auto& fires = o->AddComponent<LightFireController>();
    fires.lightFires = {fire};
    fires.playDuration = {1};
    fires.stopDurtaion = {2};
    fires.lightfireSound = engine::assets().load<engine::AudioClip>("audio/fire_crackle.json");
    o->SetActive(true);
    frames(1);
    engine::AudioSource* crackle = nullptr;
    // Found by its clip, since the fire was given an AudioSource above that need not be the one
    // carrying the crackle.
    for (auto* s : fire->GetComponents<engine::AudioSource>())
        if (s->clip == fires.lightfireSound) crackle = s;
    ASSERT_NE(crackle, nullptr);
    EXPECT_TRUE(crackle->loop);
    EXPECT_FLOAT_EQ(crackle->spatialBlend, 1);
    EXPECT_FLOAT_EQ(crackle->maxDistance, 15);
    EXPECT_TRUE(crackle->isPlaying());
    frames(45);  // 1.5 s: out
    // Stops the test if the flame is still lit, as putting the fish on it would then prove
    // nothing.
    ASSERT_FALSE(fire->activeSelf());
    fish.transform().setPosition(Vec3{0, 0, 0});
    // 1 + 45 + 15 frames is about 2.03 s, still inside the dark time from 1 s to 3 s; the 45 after
    // that lead to about 3.53 s, within the second burn.
    frames(15);
    EXPECT_NE(fish.destinationType, dtDead) << "a fire that is out does not burn";
    frames(45);  // back on at 3 s, with the fish inside
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_TRUE(crackle->isPlaying()) << "the crackle starts again with the flame";
    EXPECT_EQ(fish.destinationType, dtDead);
}

TEST_F(GateTest, TheGateOfLevelOneSceneTwoOpensWhenThePartScriptCallsIt) {
    engine::Scene* s = engine::SceneManager::LoadScene("level1_part2", engine::LoadSceneMode::Additive);
    ASSERT_NE(s, nullptr);
    engine::SceneManager::SetActiveScene(s);
    frames(5);
    Object* gateObject = s->find("Gate");
    ASSERT_NE(gateObject, nullptr);
    auto* gate = gateObject->GetComponent<OpenGateController>();
    ASSERT_NE(gate, nullptr);
    // Long past where the old timed clip would have opened it: the gate waits for the script.
    frames(30 * 20);
    EXPECT_TRUE(closed(*gate));
    EXPECT_FLOAT_EQ(gate->dissolve(), 1);

    // Both flowers blossom: the second part starts and its tour opens the gate.
    for (const char* path : {"Flowers/Flower_red/Flower", "Flowers/Flower_yellow/Flower"}) {
        Object* f = s->find(path);
        ASSERT_NE(f, nullptr) << path;
        f->GetComponent<engine::Animator>()->SetBool("isBlossom", true);
    }
    int openedAt = -1;
    // Steps one frame at a time for at most 15 s (450 frames) and stops at the first frame with
    // the blocker off; openedAt stays -1 if that never comes.
    for (int i = 0; i < 30 * 15 && openedAt < 0; ++i) {
        frames(1);
        if (!closed(*gate)) openedAt = i;
    }
    ASSERT_GE(openedAt, 0) << "the part's tour calls the gate event";
    EXPECT_GT(openedAt, 30 * 2) << "after the camera has travelled to the gate";
    // 4 s is longer than the 3.2 s (45 + 50 frames) by which the hub test sees a dissolve end.
    frames(30 * 4);
    EXPECT_FLOAT_EQ(gate->dissolve(), 0);
}

}  // namespace
}  // namespace world_test
