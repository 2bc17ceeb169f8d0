/*
 * Checks the tween helpers that drive a property of an object or component: the value reaches its
 * end, and the tween disappears with its target. A table starts one tween per helper and hands
 * back a function that reads the driven value, so one loop can test them together. The frame
 * helper from the base fixture advances time, and tween::count() tells whether a tween is still
 * held. The last test covers replacing a running tween by key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/Register.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "support/EngineTest.hpp"

namespace engine {
namespace {

class LinkedTweens : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installTweens();
    }
    // Makes a new object on each call, so the two targets in a loop pass are separate despite
    // their shared name.
    Object& object() { return *Object::create("Target", &scene()); }
};

// The reader that build returns refers to the object or its component, so it may be called only
// while the object lives.
struct LinkedCase {
    const char* name;
    // Builds a one-second linear tween to its end on a fresh object, returns a reading of the value.
    std::function<std::function<float()>(Object&)> build;
    float end;
};

TEST_F(LinkedTweens, EachHelperReachesItsEndAndStopsQuietlyWhenItsTargetGoes) {
    const LinkedCase cases[] = {
        {"move",
         [](Object& o) {
             // Linear easing is set here because the default is OutQuad.
             tween::move(o, {2, 0, 0}, 1).setEase(Ease::Linear);
             return [&o] { return o.transform().position().x; };
         },
         2},
        {"moveY",
         [](Object& o) {
             tween::moveY(o, 3, 1).setEase(Ease::Linear);
             return [&o] { return o.transform().position().y; };
         },
         3},
        {"scale",
         [](Object& o) {
             tween::scale(o, {4, 4, 4}, 1).setEase(Ease::Linear);
             return [&o] { return o.transform().localScale().x; };
         },
         4},
        {"image fade",
         [](Object& o) {
             auto& image = o.AddComponent<ui::Image>();
             tween::fade(image, 0, 1).setEase(Ease::Linear);
             return [&image] { return image.color.a; };
         },
         0},
        {"sprite tint",
         [](Object& o) {
             auto& sprite = o.AddComponent<SpriteRenderer>();
             tween::tint(sprite, Color(0, 0, 0, 1), 1).setEase(Ease::Linear);
             return [&sprite] { return sprite.color.r; };
         },
         0},
        {"material float",
         [](Object& o) {
             auto& sprite = o.AddComponent<SpriteRenderer>();
             tween::materialFloat(sprite, "_FX_open", 0, 5, 1).setEase(Ease::Linear);
             return [&sprite] { return sprite.material().getFloat("_FX_open"); };
         },
         5},
        {"volume",
         [](Object& o) {
             auto& source = o.AddComponent<AudioSource>();
             tween::volume(source, 0, 1).setEase(Ease::Linear);
             return [&source] { return source.volume; };
         },
         0},
        {"camera background",
         [](Object& o) {
             auto& camera = o.AddComponent<Camera>();
             tween::background(camera, Color(1, 1, 1, 1), 1).setEase(Ease::Linear);
             return [&camera] { return camera.backgroundColor.g; };
         },
         1},
    };
    for (const LinkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object& reached = object();
        auto read = c.build(reached);
        // Forty frames must cover the full second of the tween, while the 15 frames used below
        // must fall short of it.
        frames(40);
        EXPECT_NEAR(read(), c.end, 1e-4f);
        // A finished tween is removed, which also lets the second half of this pass count from
        // zero.
        EXPECT_EQ(tween::count(), 0);

        // Half-way through, the object goes: the tween is dropped, not left writing into it.
        Object& dropped = object();
        // The reader is discarded, since its target is about to be destroyed.
        c.build(dropped);
        frames(15);
        // Shows the tween is still running before its target goes; without this, a later count of
        // zero could just mean it had ended.
        EXPECT_EQ(tween::count(), 1);
        Object::Destroy(&dropped);
        // The tween has to be gone within two frames of Destroy(), not at the call itself.
        frames(2);
        EXPECT_EQ(tween::count(), 0);
    }
}

TEST_F(LinkedTweens, ReplacingEndsTheRunningTweenOfTheSameKeyOnly) {
    Object& o = object();
    // Started without a key on the same object, to show that replacing a move does not end
    // whatever else runs there.
    Tween scaleUp = tween::scale(o, {2, 2, 2}, 1);
    Tween first = tween::replacing(tween::positionKey(o), tween::move(o, {5, 0, 0}, 1));
    frames(5);
    // The new move already exists when replacing() is called, so the call has to end the earlier
    // holder of the key and spare the one passed in.
    Tween second = tween::replacing(tween::positionKey(o), tween::move(o, {-5, 0, 0}, 1));
    EXPECT_FALSE(first.isActive()) << "a new move ends the running move";
    EXPECT_TRUE(second.isActive());
    EXPECT_TRUE(scaleUp.isActive()) << "a move leaves the scale alone";
    // Enough frames for the second move to finish. Had the first one kept writing, x could end at
    // 5 instead of -5.
    frames(40);
    EXPECT_NEAR(o.transform().position().x, -5, 1e-4f);
}

}  // namespace
}  // namespace engine
