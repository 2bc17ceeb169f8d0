// Effectors push the bodies inside their area and leave the others alone.

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

// Places one body inside a trigger area that pushes upwards and one far outside, then reads their
// speeds after a known number of steps. The set-up spends one step on finding the touch, so each
// test starts with both at rest and counts its pushes from zero. Tests change the effector's
// fields between steps and expect the next ones to follow. The last test builds a round area of
// its own that pulls towards its centre.
class EffectorTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        current = box("Current", {0, 0}, {4, 4}, true);
        area = &current->AddComponent<AreaEffector2D>();
        area->forceAngle = 90;
        area->forceMagnitude = 2;
        inside = ball("Inside", {0, 0}, 0.25f);
        outside = ball("Outside", {10, 0}, 0.25f);
        step();  // the touch is known after a step; the push starts with the next one
    }
    Vec2 speedOf(Object* o) { return o->GetComponent<Rigidbody2D>()->velocity(); }

    Object* current = nullptr;
    AreaEffector2D* area = nullptr;
    Object* inside = nullptr;
    Object* outside = nullptr;
};

TEST_F(EffectorTest, PushesTheBodiesInsideAlongItsAngle) {
    step(10);  // 10 steps of 2 N on 1 kg: 0.4 m/s
    EXPECT_NEAR(speedOf(inside).x, 0, 1e-4f);
    EXPECT_NEAR(speedOf(inside).y, 0.4f, 1e-3f);
    EXPECT_EQ(speedOf(outside), (Vec2{0, 0}));
}

TEST_F(EffectorTest, TheGameMayScaleTheForceAtRunTime) {
    // 4 N on 1 kg for 0.2 s gives 0.8 m/s, twice the speed of the plain case.
    area->forceMagnitude *= 2;
    step(10);
    EXPECT_NEAR(speedOf(inside).y, 0.8f, 1e-3f);
}

TEST_F(EffectorTest, TheAngleTurnsWithTheObjectUnlessGlobal) {
    current->transform().setRotation(-90);  // local 90 degrees now points along +x
    step(10);
    EXPECT_NEAR(speedOf(inside).x, 0.4f, 1e-3f);
    // The object stays turned, but 90 degrees now means straight up in the world. Ten more steps
    // therefore add 0.4 m/s along y, where the first ten had added speed along x.
    area->useGlobalAngle = true;
    step(10);
    EXPECT_NEAR(speedOf(inside).y, 0.4f, 1e-3f);
}

TEST_F(EffectorTest, DragSlowsBodiesInsideAndTheMaskPicksWhomToPush) {
    // With no force left, a change of speed can only come from the drag.
    area->forceMagnitude = 0;
    area->drag = 1;
    inside->GetComponent<Rigidbody2D>()->setVelocity({0.5f, 0});
    step(10);
    // The bounds ask for a loss of over a tenth without a stop or a reversal. Dividing by 1.02 in
    // each of ten steps, for example, would leave about 0.41 m/s.
    EXPECT_LT(speedOf(inside).x, 0.5f * 0.9f);
    EXPECT_GT(speedOf(inside).x, 0);

    area->drag = 0;
    area->forceMagnitude = 2;
    area->useColliderMask = true;
    area->colliderMask = static_cast<int>(Layers::mask({"Stone"}));
    // The earlier steps may have left some speed, so the push is judged by the change. Ten steps
    // of 2 N would add 0.4 m/s if the mask let the fish through.
    Vec2 before = speedOf(inside);
    step(10);
    EXPECT_NEAR(speedOf(inside).y, before.y, 1e-5f) << "a fish on the default layer is not in the mask";
}

TEST_F(EffectorTest, AnEffectorSwitchedOffStopsPushing) {
    area->setEnabled(false);
    step(10);
    // Exact zero also relies on the set-up step having pushed nothing yet.
    EXPECT_EQ(speedOf(inside), (Vec2{0, 0}));
}

TEST_F(PhysicsTest, APointEffectorPullsTowardsItsCentre) {
    Object* drain = make("Drain", {0, 0});
    auto& c = drain->AddComponent<CircleCollider2D>();
    c.radius = 5;
    c.isTrigger = true;
    auto& pull = drain->AddComponent<PointEffector2D>();
    // A negative magnitude pulls inwards; a positive one would drive the fish away from the
    // centre.
    pull.forceMagnitude = -3;
    Object* fish = ball("Fish", {2, 0}, 0.25f);
    // One step to find the touch and ten of pull. A steady 3 N on 1 kg for 0.2 s gives 0.6 m/s,
    // just past the bound of 0.5, and nothing sideways because the fish lies on the x axis.
    step(11);
    Vec2 v = fish->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_LT(v.x, -0.5f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
}

}  // namespace
}  // namespace physics_test
