/*
 * Tests build on SetUp, which runs the base class first and then adds the camera and the box; fish
 * are not part of it and are made on demand by mainFish and partnerFish. The remaining helpers act
 * on components directly or read them back, so a test can place a fish, run frames and compare
 * numbers. The vibration callback and the stick vector are shared statics that outlive a test, and
 * the callback is saved and restored here.
 */
#pragma once
// A level-like scene for the fish tests: a main camera, the "Bounds" box, the main
// fish "#fish_zhuyu/#fish_zhuyu" and partner fish on weightless, drag-free bodies,
// a save folder of its own and the stick held by the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "fish/FishController.hpp"
#include "fish/SmallFishController.hpp"
#include "input/MenuInput.hpp"
#include "support/GameTest.hpp"

namespace fish_test {

namespace fs = std::filesystem;

class FishFixture : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The copy has to be taken before a test can replace the callback, or TearDown would put
        // back the test's own.
        savedVibrate_ = Const::vibrate;

        engine::Object* cam = engine::Object::create("Main Camera", &scene());
        cam->setTag("MainCamera");
        cam->transform().setPosition(engine::Vec3{0, 0, -10});
        cam->AddComponent<engine::Camera>();

        engine::Object* bounds = engine::Object::create("Bounds", &scene());
        auto& box = bounds->AddComponent<engine::BoxCollider2D>();
        box.isTrigger = true;
        // Measured across, so the box reaches 30 units to each side of its centre.
        box.size = {60, 60};
    }

    void TearDown() override {
        Const::vibrate = savedVibrate_;
        GameTest::TearDown();
    }

    // Writes the steering vector directly, without a device event; a test that wants to let go of
    // the stick has to write {0, 0} itself.
    void stick(engine::Vec2 v) { MenuInput::inst().thumbstick_left[0] = v; }

    /// The main fish with its two rings ("circle" and "circle2", the filling one).
    FishController& mainFish(engine::Vec2 at = {0, 0}) {
        return GameTest::mainFish(at, [this](FishController& fish) {
            engine::Object* ring = engine::Object::create("circle", &scene());
            ring->AddComponent<engine::ui::Image>();
            engine::Object* ring2 = engine::Object::create("circle2", &scene());
            auto& fill = ring2->AddComponent<engine::ui::Image>();
            // With the Filled type fillAmount decides how much of the ring is drawn; it starts at
            // 0 so that fillOf reads what was added since.
            fill.type = engine::ui::ImageType::Filled;
            fill.fillAmount = 0;
            fish.circlePointer = ring;
            fish.circlePointer2 = ring2;
        });
    }

    // The colour stays red whatever the name says, even for "smallFish_blue".
    SmallFishController& partnerFish(engine::Vec2 at, const std::string& name = "smallFish_red") {
        return GameTest::partnerFish(at, name, engine::Color(1, 0, 0, 1));
    }

    // Moves the transform and leaves the body's velocity alone, so a moving fish keeps its speed
    // unless the test clears it.
    static void place(engine::Component& c, engine::Vec2 at) {
        c.transform().setPosition(engine::Vec3{at, 0});
    }
    static engine::Vec2 posOf(const engine::Component& c) { return c.transform().position().xy(); }
    static engine::Vec2 velocityOf(const engine::Component& c) {
        return c.gameObject().GetComponent<engine::Rigidbody2D>()->velocity();
    }
    // Needs a fish from this fixture's mainFish, because both the ring and its Image are
    // dereferenced unchecked.
    static float fillOf(const FishController& f) {
        return f.circlePointer2->GetComponent<engine::ui::Image>()->fillAmount;
    }
    // A save without a trophy list counts as 0. Repeated entries are counted, so a result of 1
    // proves that the trophy was awarded once and not twice.
    static int awardedCount(int32_t trophy) {
        const auto& list = GameSaveData::current.awardedTrophies.value_or(std::vector<int32_t>{});
        return int(std::count(list.begin(), list.end(), trophy));
    }
    /// Runs whole seconds of game time in 1/30 s frames.
    void seconds(float s) { frames(int(std::lround(s * 30))); }

    std::function<void(int32_t, int64_t)> savedVibrate_;
};

}  // namespace fish_test
