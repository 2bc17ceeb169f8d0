// The level camera: follow smoothing, zoom delays, shake and the white mask.

#include <gtest/gtest.h>

#include <cmath>

#include "LevelScene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/ui/Image.hpp"

namespace level_test {
namespace {

// Steps a level camera through simulated time and checks its position, zoom and shake. Most tests
// call follow() directly with this fixed step of a sixtieth of a second, so durations turn into
// exact step counts and no frame has to run. The startup tests instead add a second camera with
// its own controller and let frames() start it. SetUp() puts the target at (5, 2) and the camera
// at the origin with depth -10, which is where the expected numbers come from.
constexpr float kStep = 1.0f / 60.0f;

class CameraTest : public LevelScene {
protected:
    // Takes the fish's place as the followed object; each SetUp() call assigns a new one.
    Object* target = nullptr;
    void SetUp() override {
        LevelScene::SetUp();
        target = make("target", nullptr, {5, 2, 0});
        cameraController->Player = target;
        // Both remembered positions match the camera's starting x and y, although the target
        // already stands at (5, 2).
        cameraController->pastTargetPosition = {0, 0, 0};
        cameraController->pastFollowerPosition = {0, 0, 0};
        camera->transform().setPosition(Vec3(0, 0, -10));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) cameraController->follow(kStep);
    }
    Vec3 cameraPos() const { return camera->transform().position(); }
};

TEST_F(CameraTest, ConvergesOnAStillTargetAndKeepsItsOwnDepth) {
    // 600 steps are 10 simulated seconds, enough for the smoothing to settle within a thousandth.
    steps(600);
    EXPECT_NEAR(cameraPos().x, 5, 1e-3);
    EXPECT_NEAR(cameraPos().y, 2, 1e-3);
    // The target's depth is 0, so copying its whole position would fail here.
    EXPECT_FLOAT_EQ(cameraPos().z, -10);
    steps(60);
    EXPECT_NEAR(cameraPos().x, 5, 1e-3) << "and stays there";
}

TEST_F(CameraTest, ASlowerFollowLagsFurtherBehindAMovingTarget) {
    auto lagAt = [this](float speed) {
        // Rebuilds the scene so that both speeds start from the same positions; target points to a
        // new object afterwards.
        SetUp();
        cameraController->followSpeed = speed;
        for (int i = 0; i < 120; ++i) {
            // The target moves right at 4 units a second, so a camera trailing it gives a positive
            // difference.
            target->transform().setPosition(Vec3(5 + 4 * kStep * static_cast<float>(i), 2, 0));
            cameraController->follow(kStep);
        }
        return target->transform().position().x - cameraPos().x;
    };
    float fast = lagAt(5), slow = lagAt(1);
    EXPECT_GT(fast, 0);
    EXPECT_GT(slow, 2 * fast);
}

TEST_F(CameraTest, WithoutATargetTheCameraStandsStill) {
    cameraController->Player = nullptr;
    steps(30);
    EXPECT_EQ(cameraPos(), Vec3(0, 0, -10));
}

TEST_F(CameraTest, ZoomFollowsAChangeOfPaceOnlyAfterItLastedOneAndAHalfSeconds) {
    // Only the velocity tells the pace here: steps() runs no physics, so the target stays where it
    // is.
    auto& body = target->AddComponent<engine::Rigidbody2D>();
    auto* cam = camera->GetComponent<engine::Camera>();
    auto run = [&](float speed, float seconds) {
        body.setVelocity({speed, 0});
        // Rounded because the float quotient may fall just under a whole number, and truncating
        // would then lose a step.
        steps(static_cast<int>(std::lround(seconds / kStep)));
    };
    run(1, 0.5f);  // settle at the slow pace: zoomed in at 3
    ASSERT_FLOAT_EQ(cam->orthographicSize, 3);

    // One second fast, then slow again: the short burst must not count towards a later one.
    run(4, 1.0f);
    run(1, 1.0f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3) << "a one-second burst changes nothing";

    // Had the burst's second been kept, 1.0 + 1.4 would already be past 1.5. The next 0.2 s brings
    // this run alone to 1.6.
    run(4, 1.4f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3) << "still inside the delay";
    run(4, 0.2f);
    float after = cam->orthographicSize;
    EXPECT_GT(after, 3) << "zooming out towards 4 after 1.5 s";
    EXPECT_LT(after, 3.2f) << "by small smoothing steps";
    run(4, 0.5f);
    EXPECT_GT(cam->orthographicSize, after) << "and on every step after";
}

TEST_F(CameraTest, StartFollowsTheFishInsideTheBounds) {
    SetUp();
    Object* bounds = make("Bounds", nullptr, {0, 0, 0});
    auto& box = bounds->AddComponent<engine::BoxCollider2D>();
    // Centred on the origin, 200 by 10 gives the corners (-100, -5) and (100, 5) expected below.
    box.size = {200, 10};
    box.isTrigger = true;
    fish->transform().setPosition(Vec3(7, 1, 0));
    Object* cam2 = make("Camera2", nullptr, {0, 0, -10});
    auto& cam = cam2->AddComponent<engine::Camera>();
    cam.orthographicSize = 3;
    auto& controller = cam2->AddComponent<CameraController>();
    // Player is left unset, so the controller has to find the fish itself when it starts.
    controller.Bounds = &box;
    frames(1);
    EXPECT_EQ(controller.Player.get(), fish);
    EXPECT_EQ(controller._min, Vec3(-100, -5, 0));
    EXPECT_EQ(controller._max, Vec3(100, 5, 0));
    EXPECT_NEAR(cam2->transform().position().x, 7, 0.1f);
    EXPECT_FLOAT_EQ(cam2->transform().position().z, -10);

    fish->transform().setPosition(Vec3(7, 50, 0));
    // The view reaches 3 units above its centre and the bounds end at 5, so the centre stops at 5
    // - 3 = 2 however high the fish is.
    for (int i = 0; i < 600; ++i) controller.follow(kStep);
    EXPECT_NEAR(cam2->transform().position().y, 2, 1e-3) << "the view's top edge stays on the bounds";
}

TEST_F(CameraTest, ShakeLastsThreeTenthsOfASecond) {
    // Settles on x = 5 first, so that a later offset can only come from the shake.
    steps(600);
    cameraController->ShakeCamera();
    EXPECT_FLOAT_EQ(cameraController->shakeDuration, 0.3f);
    bool moved = false;
    // 18 steps of a sixtieth are 0.3 s. Each step is checked because a single shake offset may be
    // close to zero.
    for (int i = 0; i < 18; ++i) {
        cameraController->follow(kStep);
        moved = moved || std::abs(cameraPos().x - 5) > 1e-3f;
    }
    EXPECT_TRUE(moved);
    steps(1);
    EXPECT_NEAR(cameraPos().x, 5, 1e-3) << "shaking is over";
}

TEST_F(CameraTest, MaskStartsOpaqueAndFadesOnceTheSceneIsActive) {
    SetUp();
    Object* maskObject = make("whitemask");
    auto& mask = maskObject->AddComponent<engine::ui::Image>();
    // Starts transparent, so an opaque mask after the first frame must be the controller's doing.
    mask.color = engine::Color(1, 1, 1, 0);
    Object* cam2 = make("Camera2");
    auto& controller = cam2->AddComponent<CameraController>();
    controller.whitemask = &mask;
    frames(1);
    EXPECT_GT(mask.color.a, 0.9f) << "opaque at start";
    frames(40);
    EXPECT_FLOAT_EQ(mask.color.a, 0);
    EXPECT_EQ(controller.whitemaskImage(), &mask);
}

}  // namespace
}  // namespace level_test
