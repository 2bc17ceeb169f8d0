// The frame-sequence player (layered compositions and sprite lists) and the
// frame-by-frame sprite animation.

#include <gtest/gtest.h>

#include "engine/anim/FrameSequencePlayer.hpp"
#include "engine/render/Sprite.hpp"
#include "tests/engine/anim/AnimFixture.hpp"

using namespace engine;
using engine::test::AnimTest;
using engine::test::EventProbe;

namespace {

// Drives FrameSequencePlayer and SpriteAnimation in the AnimTest fixture's scene and checks what
// reaches the transforms, sprite renderers and callbacks. One test jumps straight to frames with
// GotoFrame; the others let time pass through frames() in steps of kFrame, a thirtieth of a
// second. Where a test builds its object by hand, the player is added while the object is inactive
// and its fields are filled in before it wakes.
constexpr float kFrame = 1.0f / 30.0f;

}  // namespace

TEST_F(AnimTest, CompositionLayersFollowTheirKeysFrameByFrame) {
    std::string error;
    auto composition = assets().load<Composition>("anim/test/ripple.comp.json", error);
    ASSERT_TRUE(composition) << error;
    // Built inactive and then woken, as a scene does: the layers are made when it wakes.
    Object* built = Object::create("Ripple", &scene());
    built->SetActive(false);
    auto& p2 = built->AddComponent<FrameSequencePlayer>();
    p2.composition = composition;
    // With this off, the frame is moved by GotoFrame alone.
    p2.playOnStart = false;
    built->SetActive(true);

    // The layers are looked up by name, which works only once waking has made them.
    Transform* ring = built->transform().find("ring");
    Transform* dot = built->transform().find("dot");
    ASSERT_TRUE(ring && dot);
    auto* ringR = ring->gameObject().GetComponent<SpriteRenderer>();
    auto* dotR = dot->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_TRUE(ringR && dotR && ringR->sprite);

    // The ring's scale runs from 0.2 to 1.0 over frames 0 to 10, so frame 5 gives 0.2 + 0.5 * 0.8
    // = 0.6. Its alpha is still 1 at frame 5, so the fade starts later than the growth.
    const struct {
        int frame;
        float ringScale, ringAlpha, dotX, dotAlpha;
    } cases[] = {
        {0, 0.2f, 1.0f, 0.0f, 0.0f},  // the dot comes in at frame 5
        {5, 0.6f, 1.0f, 0.5f, 1.0f},
        {10, 1.0f, 0.0f, 1.0f, 1.0f},
        {11, 1.0f, 0.0f, 1.0f, 0.0f},  // out at frame 11
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        p2.GotoFrame(c.frame);
        EXPECT_EQ(p2.currentFrame(), c.frame);
        EXPECT_NEAR(ring->localScale().x, c.ringScale, 1e-4f);
        EXPECT_NEAR(ringR->color.a, c.ringAlpha, 1e-4f);
        EXPECT_NEAR(dot->localPosition().x, c.dotX, 1e-4f);
        EXPECT_NEAR(dotR->color.a, c.dotAlpha, 1e-4f);
    }
}

TEST_F(AnimTest, PlayFromAFrameCompletesOnceAndCallsData) {
    // Completion is watched by two routes: the data names a method on the probe, and the test adds
    // its own callback to the same list.
    Prefab prefab{"gate.prefab.json",
                  std::make_shared<const json>(json::parse(R"({"name": "Gate", "components": [
        {"type": "EventProbe"},
        {"type": "FrameSequencePlayer", "composition": "anim/test/ripple.comp.json", "playOnStart": false,
         "onComplete": [{"target": ".:EventProbe", "method": "StartProgress"}]}]})"))};
    Object* gate = instantiate(prefab);
    ASSERT_TRUE(gate) << (logs.errors().empty() ? "" : logs.errors()[0]);
    auto* player = gate->GetComponent<FrameSequencePlayer>();
    auto* probe = gate->GetComponent<EventProbe>();
    int completions = 0;
    player->onComplete.push_back([&] { ++completions; });
    frames(5, kFrame);
    EXPECT_FALSE(player->isPlaying()) << "playOnStart is off";

    player->PlayFromFrame(6);  // 6 frames left at 12 fps: half a second
    // Half a second is 15 steps: after 14 the player is still running, and two more carry it past
    // the end without relying on the exact boundary.
    frames(14, kFrame);
    EXPECT_TRUE(player->isPlaying());
    frames(2, kFrame);
    EXPECT_FALSE(player->isPlaying());
    // A finished player rests on its last frame and does not go back to 0.
    EXPECT_EQ(player->currentFrame(), 11);
    // Another second of frames would show a second completion if there were one.
    frames(30, kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"StartProgress"}));
}

TEST_F(AnimTest, LoopingSequenceReportsEachPass) {
    auto a = Sprite::load("sprites/test/white_square.svg");
    auto b = Sprite::load("sprites/test/petal.svg");
    Object* o = Object::create("Blink", &scene());
    auto& r = o->AddComponent<SpriteRenderer>();
    o->SetActive(false);
    auto& player = o->AddComponent<FrameSequencePlayer>();
    player.sprites = {a, b};
    player.frameRate = 10;
    player.loop = true;
    int passes = 0;
    player.onComplete.push_back([&] { ++passes; });
    o->SetActive(true);
    frames(1, kFrame);
    EXPECT_EQ(r.sprite, a);
    frames(3, kFrame);  // 0.133 s: second frame
    EXPECT_EQ(r.sprite, b);
    frames(26, kFrame);  // 1 s in all: five passes of 0.2 s
    // A looping player calls onComplete at the end of each pass and keeps playing, where the
    // one-shot calls it once and stops.
    EXPECT_EQ(passes, 5);
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(AnimTest, SpriteAnimationStepsThroughItsSprites) {
    auto a = Sprite::load("sprites/test/white_square.svg");
    auto b = Sprite::load("sprites/test/petal.svg");
    auto q = Sprite::load("sprites/test/quadrants.svg");
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        Object* o = Object::create("Fish", &scene());
        auto& r = o->AddComponent<SpriteRenderer>();
        o->SetActive(false);
        auto& anim = o->AddComponent<SpriteAnimation>();
        anim.sprites = {a, b, q};
        anim.fps = 10;
        anim.loop = loop;
        o->SetActive(true);
        // The first sprite is in place as soon as SetActive returns, before a frame has run.
        EXPECT_EQ(r.sprite, a);
        frames(7, kFrame);  // 0.233 s: third sprite
        EXPECT_EQ(r.sprite, q);
        // Ten steps at 0.1 s a sprite reach index 3: looping wraps it to 0, and playing once stays
        // at index 2.
        frames(3, kFrame);  // 0.333 s: wrapped, or held
        EXPECT_EQ(r.sprite, loop ? a : q);
        EXPECT_EQ(anim.isPlaying(), loop);
    }
}
