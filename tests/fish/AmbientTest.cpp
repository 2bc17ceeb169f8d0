// The water dressing: the guide arrow, ripples, shadows and the level-select showcase.

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "FishFixture.hpp"
#include "engine/anim/FrameSequencePlayer.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "fish/FishSwimController.hpp"
#include "fish/GuideArrowController.hpp"
#include "fish/RippleController.hpp"
#include "fish/ShadowFollow.hpp"
#include "fish/WaterTrailController.hpp"

namespace fish_test {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Fixture for the arrow, ripple, shadow and showcase tests. Its helpers build the ripple prefab in
// memory, so these tests need no prefab file, and hand out a running RippleController. The tests
// then step frames and read the controllers' public fields and the objects they left in the scene.
class AmbientTest : public FishFixture {
protected:
    // Dereferences the main camera without a check, so one must exist in the scene before a test
    // calls this.
    engine::Camera& camera() { return *engine::Camera::main(); }

    // The child names have to stay as they are, spelling included: the ripple test looks the two
    // sprites up by the paths "wave_shadow/wave_hd-hd" and "wave_shadow/wavepiont_hd" and
    // dereferences what it finds.
    static std::shared_ptr<engine::Prefab> ripplePrefab() {
        auto p = std::make_shared<engine::Prefab>();
        p->path = "tests/ripple.json";
        p->object = std::make_shared<const engine::json>(engine::json::parse(R"({
            "name": "ripple",
            "children": [{"name": "wave_shadow", "children": [
                {"name": "wave_hd-hd", "components": [{"type": "SpriteRenderer"}]},
                {"name": "wavepiont_hd", "components": [{"type": "SpriteRenderer"}]}]}]})"));
        return p;
    }

    // The object stays inactive while the component is added and its prefab assigned, so the
    // controller already has its prefab when it is activated. Activating first would let it start
    // with an empty one.
    RippleController& ripples() {
        engine::Object* o = engine::Object::create("Ripples", &scene());
        o->SetActive(false);
        auto& r = o->AddComponent<RippleController>();
        r.ripplePrefab = ripplePrefab();
        o->SetActive(true);
        return r;
    }
};

TEST_F(AmbientTest, GuideArrowSitsOnAVisibleTargetOrJustInsideWhereTheCentreLineLeavesTheScreen) {
    mainFish({0, 0});
    engine::Object* target = engine::Object::create("target", &scene());
    engine::Object* arrowObject = engine::Object::create("guideArrow", &scene());
    auto& arrow = arrowObject->AddComponent<GuideArrowController>();
    arrow.dest = target;
    // The view rectangle is read after this frame and no further frame runs in the loop below, so
    // every case is measured against the same view.
    frames(1);
    engine::Rect view = camera().worldRect();

    // Where the arrow goes: on the target, just inside the edge straight in from a target right at
    // it, or just inside the edge on the line from the screen centre to a target off screen.
    enum Where { OnTarget, InFromTheEdge, OnTheCentreLine };
    struct Case {
        const char* name;
        Vec2 target;
        // Selects which group of checks the case goes through: exact position on the target, or
        // the near-edge range plus one extra check on how the point was reached.
        Where where;
    };
    const Case cases[] = {
        {"inside", {view.xMax() * 0.5f, view.yMax() * 0.5f}, OnTarget},
        {"on screen right at the top edge", {view.xMax() * 0.5f, view.yMax() * 0.995f}, InFromTheEdge},
        {"right and a little up", {view.xMax() * 4, view.yMax() * 1.2f}, OnTheCentreLine},
        {"far up and a little right", {view.xMax() * 0.3f, view.yMax() * 5}, OnTheCentreLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->transform().setPosition(Vec3{c.target, 0});
        // Called directly rather than through a frame, so the arrow answers to the target position
        // set just above and nothing else moves in between.
        arrow.updateGuidePos();
        Vec2 ip = arrow.intersectPoint.xy();
        Vec2 vp = arrow.viewPos.xy();
        if (c.where == OnTarget) {
            EXPECT_NEAR(ip.x, vp.x, 1e-5f);
            EXPECT_NEAR(ip.y, vp.y, 1e-5f);
            EXPECT_NEAR(arrow.transform().position().x, c.target.x, 1e-3f);
            EXPECT_NEAR(arrow.transform().position().y, c.target.y, 1e-3f);
        } else {
            // Near the edge, but far enough inside that the whole arrow shows.
            const float outermost = std::max(ip.x, ip.y);
            // The larger coordinate is enough to find the edge because every target lies up or
            // right of the centre: the viewport runs from 0 to 1 with its middle at 0.5, so the
            // arrow leaves through the side where a coordinate nears 1.
            EXPECT_GT(outermost, 0.9f) << ip.x << ", " << ip.y;
            EXPECT_LT(outermost, 0.97f) << ip.x << ", " << ip.y;
            EXPECT_GE(ip.x, 0.5f);
            EXPECT_GE(ip.y, 0.5f);
        }
        if (c.where == InFromTheEdge) {
            // Only y is pulled inwards here. The target sits just below the top edge, so its x
            // must come through unchanged; sliding along the centre line would shift x as well.
            EXPECT_NEAR(ip.x, vp.x, 1e-5f);
        }
        if (c.where == OnTheCentreLine) {
            // The cross product is zero when centre, arrow and target lie on one line. With the
            // view centred on the origin, the target at 4 and 1.2 half-sizes has viewport position
            // (2.5, 1.1); an arrow at x 0.95 then needs y 0.635, and 0.45 * 0.6 - 0.135 * 2 = 0.
            float cross = (ip.x - 0.5f) * (vp.y - 0.5f) - (ip.y - 0.5f) * (vp.x - 0.5f);
            EXPECT_NEAR(cross, 0, 1e-4f);
        }
        Vec2 toFish = Vec2{0, 0} - c.target;
        // The arrow turns towards the fish at the origin, with 90 degrees added to the direction.
        // For a target straight above, the direction is -90, so the rotation is 0. Comparing by
        // deltaAngle keeps a full turn of difference from failing the check.
        EXPECT_NEAR(engine::math::deltaAngle(arrow.transform().rotation(),
                                             std::atan2(toFish.y, toFish.x) * engine::kRad2Deg + 90),
                    0, 1e-3f);
    }
}

TEST_F(AmbientTest, RippleAppearsInViewWithTheShadowColourAndFadesAway) {
    RippleController& r = ripples();
    r.shadowColor = Color(0.1f, 0.2f, 0.3f, 1);
    // A delay below zero makes the ripple due on the very next frame instead of after a drawn
    // wait.
    r.rippleDelay = -1;
    frames(1);
    // Switched off after its first ripple, so no second one can appear and the final search for
    // "ripple" speaks only about this one.
    r.setEnabled(false);
    engine::Object* ripple = engine::Object::Find("ripple");
    ASSERT_NE(ripple, nullptr);
    EXPECT_TRUE(camera().worldRect().contains(ripple->transform().position().xy()));
    EXPECT_EQ(ripple->transform().position().z, 1);
    float s = ripple->transform().localScale().x;
    EXPECT_GE(s, 0.15f);
    EXPECT_LE(s, 0.6f);
    for (const char* child : {"wave_shadow/wave_hd-hd", "wave_shadow/wavepiont_hd"})
        EXPECT_EQ(ripple->transform().find(child)->gameObject().GetComponent<engine::SpriteRenderer>()->color,
                  r.shadowColor)
            << child;
    // The delay was set to -1 above, so a value in this range shows that spawning the ripple also
    // drew the next wait.
    EXPECT_GE(r.rippleDelay, 0.1f);
    EXPECT_LE(r.rippleDelay, 2.0f);
    seconds(1.7f);
    EXPECT_EQ(engine::Object::Find("ripple"), nullptr);
}

TEST_F(AmbientTest, NoRippleInsideTheNoRippleAreaButTheNextDelayIsStillDrawn) {
    engine::Object* area = engine::Object::create("NoRipple", &scene());
    auto& box = area->AddComponent<engine::BoxCollider2D>();
    box.isTrigger = true;
    // Large enough to cover the whole view, so wherever in view a ripple would be placed, it falls
    // inside the area.
    box.size = {1000, 1000};
    RippleController& r = ripples();
    for (int i = 0; i < 5; ++i) {
        r.rippleDelay = -1;
        frames(1);
        // One frame of 1/30 s may already have been taken off a fresh delay, which lowers the
        // bound from 0.1 to about 0.067. Had no new delay been drawn, the value would still be
        // below zero and fail here.
        EXPECT_GE(r.rippleDelay, 0.1f - 1.0f / 30);
        EXPECT_LE(r.rippleDelay, 2.0f);
    }
    EXPECT_EQ(engine::Object::Find("ripple"), nullptr);
}

TEST_F(AmbientTest, ShadowFollowsTheFishAtTheOffsetInTheLevelColour) {
    // Level index 3 is what the last check relies on: the shadow's colour must come from
    // ShadowColor[3].
    manager(3, 0);
    FishController& fish = mainFish({1, 2});
    engine::Object* o = engine::Object::create("shadow", &scene());
    o->SetActive(false);
    o->AddComponent<engine::SpriteRenderer>();
    auto& shadow = o->AddComponent<ShadowFollow>();
    shadow.fish = &fish.gameObject();
    o->SetActive(true);
    // Rotation and scale are moved off their defaults so that the later comparisons cannot pass on
    // a shadow that copies nothing.
    fish.transform().setRotation(30);
    fish.transform().setLocalScale({0.5f, 0.5f, 1});
    frames(1);
    Vec3 p = o->transform().position();
    // Read after the frame, not taken from the starting point, so the comparison holds even if the
    // fish moved during that frame.
    Vec3 f = fish.transform().position();
    EXPECT_NEAR(p.x, f.x + Const::shadowOffset.x, 1e-4f);
    EXPECT_NEAR(p.y, f.y + Const::shadowOffset.y, 1e-4f);
    EXPECT_NEAR(p.z, f.z + 0.1f, 1e-4f);
    EXPECT_NEAR(o->transform().rotation(), fish.transform().rotation(), 1e-3f);
    EXPECT_EQ(o->transform().localScale(), fish.transform().localScale());
    EXPECT_EQ(o->GetComponent<engine::SpriteRenderer>()->color, Const::ShadowColor[3]);
}

TEST_F(AmbientTest, ShowcaseFadesShadowsAndRipplesToTheChosenLevelAndBack) {
    // The manager is kept by reference because changing its levelNumber later is what sets off
    // each fade.
    GameDataManager& m = manager(0, 0);
    mainFish();
    RippleController& r = ripples();
    Color start = Const::ShadowColor[0];
    r.shadowColor = start;
    engine::Object* shadowObject = engine::Object::create("shadow_red", &scene());
    auto& shadowRenderer = shadowObject->AddComponent<engine::SpriteRenderer>();
    shadowRenderer.color = start;
    SmallFishController& partner = partnerFish({6, 6});
    engine::Object* showcase = engine::Object::create("Showcase", &scene());
    showcase->SetActive(false);
    auto& swim = showcase->AddComponent<FishSwimController>();
    swim.smallFishes = {&partner.gameObject()};
    swim.smallFishShadows = {shadowObject};
    showcase->SetActive(true);
    frames(1);
    EXPECT_EQ(partner.destinationType, dtMainFish);

    struct Step {
        int level;
    };
    // Going to 3 and then back to 0 covers both directions; the second step starts from the colour
    // in which the first one ended.
    for (Step step : {Step{3}, Step{0}}) {
        SCOPED_TRACE(step.level);
        Color from = shadowRenderer.color;
        Color to = Const::ShadowColor[size_t(step.level)];
        m.levelNumber = step.level;
        seconds(0.5f);
        EXPECT_NE(shadowRenderer.color, from);
        EXPECT_NE(shadowRenderer.color, to) << "still fading half-way";
        seconds(0.6f);
        // The comparison is exact, so after 1.1 s the fade has to land on the level's colour
        // itself and not merely come near it. The ripples' shadowColor must arrive at the same
        // value.
        EXPECT_EQ(shadowRenderer.color, to);
        EXPECT_EQ(r.shadowColor, to);
    }
}

}  // namespace
}  // namespace fish_test

namespace fish_test {
namespace {

// Fixture for the water trail: a prefab with an animation player and two trail children, plus
// helpers that read the trails' state and fire the animation's end by hand.
class WaterTrailTest : public FishFixture {
protected:
    // playOnStart is true here on purpose. The test expects it to be false on the spawned trail,
    // which shows that the controller turned it off.
    static std::shared_ptr<engine::Prefab> trailPrefab() {
        auto p = std::make_shared<engine::Prefab>();
        p->path = "tests/water_trail.json";
        p->object = std::make_shared<const engine::json>(engine::json::parse(R"({
            "name": "WaterTrail",
            "components": [{"type": "FrameSequencePlayer", "composition": "anim/level/water_trail.comp.json",
                            "playOnStart": true}],
            "children": [{"name": "left", "components": [{"type": "TrailRenderer"}]},
                         {"name": "right", "components": [{"type": "TrailRenderer"}]}]})"));
        return p;
    }
    static std::vector<engine::TrailRenderer*> trails(engine::Object& trail) {
        return trail.GetComponentsInChildren<engine::TrailRenderer>(true);
    }
    // The size check matters: std::all_of is true for an empty list, so without it a trail that
    // lost its children would count as both on and off.
    static bool allOn(engine::Object& trail, bool on) {
        auto list = trails(trail);
        return list.size() == 2 && std::all_of(list.begin(), list.end(),
                                               [on](engine::TrailRenderer* r) { return r->enabled() == on; });
    }
    // Runs the completion handlers directly, so the test need not wait for the real end of the
    // animation. The player itself is not stopped by this.
    static void finishAnimation(engine::Object& trail) {
        auto* player = trail.GetComponent<engine::FrameSequencePlayer>();
        for (const auto& fn : player->onComplete) fn();
    }
};

TEST_F(WaterTrailTest, PlaysAfterTwoSecondsThenEveryThreeAndItsTrailsGoOutWhenTheAnimationEnds) {
    engine::Object* o = engine::Object::create("trail", &scene());
    o->transform().setPosition(Vec3{3, 4, 0});
    o->SetActive(false);
    auto& c = o->AddComponent<WaterTrailController>();
    c.trailPrefab = trailPrefab();
    o->SetActive(true);
    frames(1);
    // A plain pointer is enough, even after the controller is destroyed below, because the trail
    // object lives on without it.
    engine::Object* trail = c.trail.get();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform().position(), (Vec3{3, 4, 0}));
    auto* player = trail->GetComponent<engine::FrameSequencePlayer>();
    EXPECT_FALSE(player->playOnStart);
    EXPECT_FALSE(player->isPlaying()) << "the trail waits for its first turn";
    // Switched off by hand so that finding them on after the first turn proves that the turn
    // switched them on.
    for (engine::TrailRenderer* r : trails(*trail)) r->setEnabled(false);

    frames(56);  // 1.9 s
    EXPECT_FALSE(player->isPlaying());
    frames(6);  // 2.1 s
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(allOn(*trail, true));
    finishAnimation(*trail);
    EXPECT_TRUE(allOn(*trail, false)) << "the end of the animation switches the trails off";

    frames(86);  // 4.97 s: the next turn is 3 s after the first
    EXPECT_TRUE(allOn(*trail, false));
    frames(6);
    EXPECT_TRUE(allOn(*trail, true));

    // The trail outlives its controller: its completion must no longer reach it.
    engine::Object::Destroy(o);
    frames(1);
    finishAnimation(*trail);
    EXPECT_TRUE(allOn(*trail, true));
}

}  // namespace
}  // namespace fish_test
