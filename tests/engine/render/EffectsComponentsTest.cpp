/*
 * Exercises particle systems, trails and cone lights, then the loading of render components and
 * materials from JSON. Time is fed in by hand, through simulate or Time::deltaTime with
 * LateUpdate, so counts and ages can be worked out exactly. The effect tests check the component's
 * state and, where drawing matters, sample a rendered frame at 100 pixels per world unit, with
 * image rows running downward. Fields that Awake depends on have to be set before the object is
 * activated. The light's queries are shared by all lights, so the test that sets them also takes
 * them out again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Time.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Light2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "tests/engine/render/RenderFixture.hpp"

using namespace engine;
using engine::test::luma;
using EffectsTest = engine::test::RenderFixture;

namespace {
// A system that has not woken yet, so its fields are set before Awake plays it.
ParticleSystem& dormantSystem(const char* name) {
    Object* o = Object::create(name);
    // Deactivated before the component is added, which puts Awake off until a caller activates the
    // object.
    o->SetActive(false);
    auto& ps = o->AddComponent<ParticleSystem>();
    // Activation alone then starts nothing; a test that wants that behaviour turns this back on
    // first.
    ps.playOnAwake = false;
    return ps;
}
}  // namespace

// Follows one clock through a one-shot system: at 0.1 s the burst of 12 is out, at 0.6 s the 0.5 s
// lifetime has passed, and at 1.1 s the 1 s duration has too, so playing ends. An empty system is
// therefore not yet a stopped one.
TEST_F(EffectsTest, ParticleBurstLifetimeAndStop) {
    auto& ps = dormantSystem("fx");
    ps.gameObject().SetActive(true);
    ps.emissionRate = 0;
    ps.bursts = {{0, 12}};
    ps.startLifetime = 0.5f;
    ps.looping = false;
    ps.duration = 1;
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    ps.simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 12);
    EXPECT_TRUE(ps.isPlaying());
    ps.simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 0) << "lifetime over";
    ps.simulate(0.5f);
    EXPECT_FALSE(ps.isPlaying()) << "a finished one-shot stops";

    // The same system is reused as a looping one: 20 per second for 0.5 s makes 10 particles, and
    // with a lifetime of 5 s none of them dies during the checks.
    ps.looping = true;
    ps.emissionRate = 20;
    ps.bursts.clear();
    ps.startLifetime = 5;
    ps.Play();
    ps.simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 10);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    // Had emission gone on, this step would have raised the count to 20.
    ps.simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 10) << "stopping lets live particles play out";
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(EffectsTest, ParticlesInWorldSpaceStayBehindLocalOnesFollow) {
    auto make = [&](SimulationSpace space) -> ParticleSystem& {
        auto& ps = dormantSystem("fx");
        Object* o = &ps.gameObject();
        o->SetActive(true);
        ps.emissionRate = 0;
        ps.startSpeed = 0;
        ps.simulationSpace = space;
        // Emitted before the object moves and with no speed, so a particle's place on screen
        // depends only on the space it is simulated in: pixel 640 if it stays behind, 640 + 3 *
        // 100 = 940 if it follows.
        ps.Emit(1);
        o->transform().setPosition(Vec3{3, 0, 0});
        return ps;
    };
    ParticleSystem& world = make(SimulationSpace::World);
    ParticleSystem& local = make(SimulationSpace::Local);
    world.startSize = local.startSize = 0.5f;
    Image img = renderFrame();
    EXPECT_GT(luma(img, 640, 360), 100) << "the world particle stayed at the origin";
    EXPECT_GT(luma(img, 940, 360), 100) << "the local particle moved with its object";
}

TEST_F(EffectsTest, ParticleGravityDragAndPrewarm) {
    auto& ps = dormantSystem("fx");
    ps.gameObject().SetActive(true);
    ps.shape = EmitterShape::Cone;
    // A cone with no spread sends the particle straight along its axis, so its starting velocity
    // is 1 upward.
    ps.coneAngle = 0;
    ps.startSpeed = 1;
    ps.gravityModifier = 1;
    ps.Emit(1);
    ps.simulate(0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    // Half a second at 9.81 takes about 4.9 off the upward speed of 1; the limit of -3 leaves
    // slack for how the steps are integrated.
    EXPECT_LT(ps.particles()[0].velocity.y, 1 - 4.0f) << "gravity pulls down";

    auto& warm = dormantSystem("prewarmed");
    // These fields are set while the system still sleeps, because activating it is what starts and
    // prewarms it. One cycle of 2 s at 10 per second gives 20 particles, and the lifetime of 10 s
    // keeps them all alive.
    warm.playOnAwake = true;
    warm.prewarm = true;
    warm.emissionRate = 10;
    warm.startLifetime = 10;
    warm.duration = 2;
    warm.gameObject().SetActive(true);
    EXPECT_TRUE(warm.isPlaying());
    EXPECT_NEAR(warm.particleCount(), 20, 1) << "one full cycle already emitted";
}

TEST_F(EffectsTest, TrailGrowsFadesAndSwitchesOff) {
    Object* o = Object::create("trail");
    auto& trail = o->AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.startWidth = 0.4f;
    trail.endWidth = 0.4f;
    trail.startColor = trail.endColor = Color(1, 1, 1, 1);
    Time::deltaTime = 0.1f;
    // Adds four points, one unit and 0.1 s apart, all still younger than the trail's 0.5 s.
    for (int i = 0; i <= 3; ++i) {
        o->transform().setPosition(Vec3{float(i), 0, 0});
        trail.LateUpdate();
    }
    EXPECT_EQ(trail.positionCount(), 4);
    // Pixel 790 is world x 1.5, midway between two points, so light there comes from the ribbon
    // joining them. The ribbon reaches 0.2 units, or 20 pixels, to either side, which leaves row
    // 400 dark.
    Image img = renderFrame();
    EXPECT_GT(luma(img, 790, 360), 200) << "ribbon between the points";
    EXPECT_LT(luma(img, 790, 400), 5) << "and only as wide as asked";

    for (int i = 0; i < 6; ++i) trail.LateUpdate();  // the object rests; old points age out
    // Six steps of 0.1 s exceed the 0.5 s limit, yet the count settles at one point, not at zero.
    EXPECT_EQ(trail.positionCount(), 1);

    trail.setEnabled(false);
    EXPECT_LT(luma(renderFrame(), 790, 360), 5);
    trail.setEnabled(true);
    // Points from before the switch must not come back, or a ribbon would stretch from the old
    // place to the new one.
    EXPECT_LE(trail.positionCount(), 1) << "a fresh ribbon after switching on";
}

// A 70 degree cone reaches 35 degrees to either side of its axis, which points up until the light
// is turned. The candidates each test one limit: angle, direction, range, and a box that reaches
// in although its centre does not.
TEST_F(EffectsTest, ConeLightReportsObjectsInsideAndGlows) {
    std::vector<Object*> candidates;
    auto at = [&](const char* name, Vec2 p) {
        Object* o = Object::create(name);
        o->transform().setPosition(Vec3{p, 0});
        candidates.push_back(o);
        return o;
    };
    Object* ahead = at("ahead", {0, 3});
    Object* edge = at("edge", {1.5f, 2.6f});  // 30° off the axis, inside a 70° cone
    Object* wide = at("wide", {3, 1});        // 71° off
    Object* behind = at("behind", {0, -2});
    Object* far = at("far", {0, 9});
    Object* boxed = at("boxed", {-4.25f, 3});  // its centre is out of range; its thin box reaches in
    // Deliberately generous: the extra 10 units let even the object 9 units away through, so
    // leaving it out is the light's own work and not the query's.
    Light2D::setOverlapQuery([&](Vec2 c, float r) {
        std::vector<Handle<Object>> out;
        for (Object* o : candidates)
            if (Vec2::distance(o->transform().position().xy(), c) <= r + 10) out.emplace_back(o);
        return out;
    });
    // The box runs from x -8 to -0.5 at a height of about 3, so its near end is some 3 units away
    // and 10 degrees off the axis. The object's centre is about 5.2 units away, beyond the range
    // of 5. The others get small squares around their centres.
    Light2D::setBoundsQuery([&](const Object& o) -> std::optional<Rect> {
        Vec2 p = o.transform().position().xy();
        if (&o == boxed) return Rect{-8, 2.9f, 7.5f, 0.2f};
        return Rect{p.x - 0.1f, p.y - 0.1f, 0.2f, 0.2f};
    });

    Object* lo = Object::create("light");
    auto& light = lo->AddComponent<Light2D>();
    light.range = 5;
    light.angle = 70;
    light.color = Color(1, 0, 0, 1);
    std::vector<Handle<Object>> reported;
    int calls = 0;
    light.addFieldOfViewListener([&](const std::vector<Handle<Object>>& seen) {
        reported = seen;
        ++calls;
    });
    light.updateFieldOfView();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(light.sees(*ahead));
    EXPECT_TRUE(light.sees(*edge));
    EXPECT_TRUE(light.sees(*boxed));
    EXPECT_FALSE(light.sees(*wide));
    EXPECT_FALSE(light.sees(*behind));
    EXPECT_FALSE(light.sees(*far));
    EXPECT_EQ(reported.size(), 3u);

    // Half a turn swaps the results for the objects ahead and behind, once the field of view has
    // been updated again.
    lo->transform().setRotation(180);  // now facing down
    light.updateFieldOfView();
    EXPECT_TRUE(light.sees(*behind));
    EXPECT_FALSE(light.sees(*ahead));

    // Red times green leaves no channel lit, which gives black with full alpha. White is the
    // neutral factor, so setting it afterwards brings the red back for the rendered check.
    light.material().setColor("_Color", Color(0, 1, 0, 1));
    EXPECT_EQ(light.effectiveColor(), Color(0, 0, 0, 1)) << "material colour multiplies";
    light.material().setColor("_Color", Color(1, 1, 1, 1));
    Image img = renderFrame();
    EXPECT_GT(img.at(640, 360 + 100).r, 40) << "the cone lights below the light";
    EXPECT_LT(img.at(640, 360 - 100).r, 3) << "and nothing above it";
    // Both queries hold references to locals of this test and must be gone before those are.
    Light2D::setOverlapQuery(nullptr);
    Light2D::setBoundsQuery(nullptr);
}

TEST_F(EffectsTest, SceneDataSetsRendererFieldsAndMaterials) {
    // Both set-up calls come before buildScene, which has to resolve the component type names in
    // the JSON.
    installDataLayer();
    registerRenderTypes();
    json doc = json::parse(R"({
        "objects": [
            {"name": "gate", "transform": {"position": [1, 0, 0]},
             "components": [{"type": "SpriteRenderer", "sprite": "sprites/test/white_square.svg",
                             "color": [1, 0, 0, 1], "sortingOrder": 3,
                             "materialProperties": {"_FX": 0.25, "_ColorHDR": [0, 1, 0, 1]}}]},
            {"name": "cam", "components": [{"type": "Camera", "orthographicSize": 4, "clearFlags": "Nothing"},
                                           {"type": "PostProcessVolume",
                                            "depthOfField": {"active": true, "focusDistance": 0.1}}]},
            {"name": "sparks", "components": [{"type": "ParticleSystem", "bursts": [{"time": 0, "count": 4}],
                                               "simulationSpace": "Local", "shape": "Cone"}]},
            {"name": "sight", "components": [{"type": "Light2D", "angle": 45, "range": 3}]}
        ]})");
    std::string error;
    auto scene = buildScene(doc, "RenderData", "inline.json", error);
    ASSERT_TRUE(scene) << error;
    Object* gate = scene->find("gate");
    ASSERT_TRUE(gate);
    auto* r = gate->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite);
    EXPECT_EQ(r->sprite->width(), 100);
    EXPECT_EQ(r->sortingOrder, 3);
    // Called by hand before the material is read, so the check does not rely on the scene having
    // been activated.
    r->Awake();
    EXPECT_FLOAT_EQ(r->material().getFloat("_FX"), 0.25f);
    EXPECT_EQ(r->material().getColor("_ColorHDR"), Color(0, 1, 0, 1));
    auto* cam = scene->find("cam")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Nothing);
    // An active effect with a focus distance of 0.1 counts as full blur, so this one value
    // confirms that both nested fields were read.
    EXPECT_FLOAT_EQ(scene->find("cam")->GetComponent<PostProcessVolume>()->blurAmount(), 1);
    auto* ps = scene->find("sparks")->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::Local);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 4);
    EXPECT_FLOAT_EQ(scene->find("sight")->GetComponent<Light2D>()->angle, 45);

    // A sprite that cannot be found fails the whole build, and the error names the file.
    json bad = json::parse(R"({"objects": [{"name": "x", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/test/nothing.svg"}]}]})");
    EXPECT_FALSE(buildScene(bad, "Bad", "bad.json", error));
    EXPECT_NE(error.find("nothing.svg"), std::string::npos) << error;
}

TEST(MaterialJson, ParsesAndRejects) {
    std::string error;
    auto m = loadMaterialJson(
        R"({"name": "gear", "floats": {"_HDR": 0}, "colors": {"_ColorHDR": [1, 0.5, 0]}})", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->name(), "gear");
    // The value is 0, so only hasFloat can tell that it was set at all.
    EXPECT_TRUE(m->hasFloat("_HDR"));
    // The JSON colour has three numbers; the missing alpha becomes 1.
    EXPECT_EQ(m->getColor("_ColorHDR"), Color(1, 0.5f, 0, 1));
    struct Case {
        const char* json;
        const char* message;
    };
    // A misspelt key is refused instead of ignored, and a bad value is reported with its path
    // inside the document, such as /floats/_FX.
    for (Case c : {Case{"[1]", "not a JSON object"}, Case{R"({"float": {}})", "unknown material key"},
                   Case{R"({"floats": {"_FX": "x"}})", "/floats/_FX"},
                   Case{R"({"colors": {"_Color": [1]}})", "/colors/_Color"}}) {
        // Cleared so that a message left by the case before cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(loadMaterialJson(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " -> " << error;
    }
}
