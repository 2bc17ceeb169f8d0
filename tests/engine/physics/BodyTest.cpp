// Bodies: forces, velocity, drag, body types, and the transform sync in both
// directions.

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

// Puts bodies into an empty world, advances it by fixed steps and compares body, transform and
// point queries with values worked out by hand. Data runs both ways: a moving body writes its
// transform after a step, and a transform set by code is taken over by its body or bare collider
// in the next one. The motion table gives each entry a world of its own, applies its set-up once
// and its optional action before each of 50 steps. Other tests change fields, parents, the step
// length or the whole world between steps and look for the effect in the next read.
struct MotionCase {
    const char* name;
    std::function<void(Rigidbody2D&)> setup;
    std::function<void(Rigidbody2D&)> everyStep;
    std::optional<Vec2> position;  // after 50 steps of 0.02 s, from the origin
    Vec2 velocity;
};

TEST_F(PhysicsTest, BodiesMoveByTheirTypeAndTheTransformFollows) {
    // Semi-implicit Euler: after n steps under constant acceleration a, x = a * dt^2 * n(n+1)/2.
    const float euler = 0.02f * 0.02f * 50 * 51 / 2;  // 0.51 s^2
    // Drag 1 divides the speed by 1 + 1 * 0.02 in each step, so 1 m/s falls to about 0.372 m/s
    // after 50 steps.
    const float dragged = std::pow(1.0f / 1.02f, 50.0f);
    const MotionCase cases[] = {
        {"force on a 2 kg body",
         [](Rigidbody2D& rb) { rb.mass = 2; },
         [](Rigidbody2D& rb) {
             // 4 N on 2 kg is 2 m/s^2. The push is repeated before each step to keep the
             // acceleration constant, which gives 2 m/s and 2 * 0.51 = 1.02 units after one
             // second.
             rb.AddForce({4, 0});
         },
         Vec2{2 * euler, 0},
         {2, 0}},
        {"impulse once",
         [](Rigidbody2D& rb) {
             rb.mass = 2;
             // The mass set just before must already count here: 1 / 2 kg gives 0.5 m/s, and one
             // second at that speed covers 0.5 units.
             rb.AddForce({1, 0}, ForceMode2D::Impulse);
         },
         nullptr,
         Vec2{0.5f, 0},
         {0.5f, 0}},
        {"weightless by default",
         [](Rigidbody2D& rb) {
             // The gravity scale is left at its default, so staying at the origin for 50 steps
             // shows that the default adds no fall.
             rb.setVelocity({0, 0});
         },
         nullptr,
         Vec2{0, 0},
         {0, 0}},
        {"gravity scale 1 falls",
         [](Rigidbody2D& rb) { rb.gravityScale = 1; },
         nullptr,
         Vec2{0, -9.81f * euler},
         {0, -9.81f}},
        {"linear drag slows",
         [](Rigidbody2D& rb) {
             rb.linearDrag = 1;
             rb.setVelocity({1, 0});
         },
         nullptr,
         std::nullopt,
         {dragged, 0}},
        {"kinematic ignores force, keeps velocity",
         [](Rigidbody2D& rb) {
             rb.bodyType = RigidbodyType2D::Kinematic;
             // The speed must survive 50 pushes of 100 N sideways: 1 m/s for one second ends at y
             // = 1 with x still 0.
             rb.setVelocity({0, 1});
         },
         [](Rigidbody2D& rb) {
             rb.AddForce({100, 0});
         },
         Vec2{0, 1},
         {0, 1}},
        {"static stays",
         [](Rigidbody2D& rb) { rb.bodyType = RigidbodyType2D::Static; },
         [](Rigidbody2D& rb) {
             rb.AddForce({100, 0});
         },
         Vec2{0, 0},
         {0, 0}},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine goes first because resetting physics rebuilds the bodies of live components.
        // In the other order the objects of the previous case would come back into the new world.
        Engine::reset();
        Physics2D::reset();
        SceneManager::CreateScene("Case");
        Object* o = Object::create("Fish");
        auto& rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>();
        c.setup(rb);
        for (int i = 0; i < 50; ++i) {
            // Calling an empty std::function throws, so cases that need no push per step pass
            // nullptr and are skipped here.
            if (c.everyStep) c.everyStep(rb);
            step();
        }
        EXPECT_NEAR(rb.velocity().x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(rb.velocity().y, c.velocity.y, 1e-3f);
        Vec2 at = o->transform().position().xy();
        // The drag case leaves the position unset and is judged by its speed alone.
        if (c.position) {
            EXPECT_NEAR(at.x, c.position->x, 1e-3f);
            EXPECT_NEAR(at.y, c.position->y, 1e-3f);
        }
        // Compared exactly, not within a tolerance: both sides must hold the same floats once the
        // step has written the transform.
        EXPECT_EQ(rb.position(), at) << "transform and body agree after the step";
    }
}

TEST_F(PhysicsTest, ATransformMovedByCodeTeleportsItsBodyAndKeepsItsVelocity) {
    Object* fish = ball("Fish", {0, 0});
    auto* rb = fish->GetComponent<Rigidbody2D>();
    rb->setVelocity({1, 0});
    step();
    // Both writes happen between steps, so the next step has to read them before it moves the
    // body. Starting from x = 10 it adds 1 m/s * 0.02 s and ends at 10.02; a body that kept its
    // old place would end at 0.04.
    fish->transform().setPosition(Vec2{10, 5});
    fish->transform().setRotation(90);
    step();
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 5, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 90, 1e-3f);
    EXPECT_NEAR(fish->transform().position().x, 10.02f, 1e-4f);
    // Turning the body by 90 degrees does not turn its velocity, which is held in world axes.
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);

    // A static collider moved by code is found at its new place.
    Object* stone = box("Stone", {0, -5}, {1, 1});
    stone->transform().setPosition(Vec2{20, 0});
    step();
    // The old place must be empty as well, or the collider would be present twice.
    EXPECT_FALSE(Physics2D::OverlapPoint({0, -5}));
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), stone->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, ABodyAtRestLeavesItsTransformUntouched) {
    Object* fish = ball("Fish", {1, 2});
    step();
    // The version is read after a first step, so that any work left from building the fish is not
    // counted. Three further steps at rest must then write nothing, since a write would show as a
    // new version even with equal values.
    uint64_t version = fish->transform().version();
    step(3);
    EXPECT_EQ(fish->transform().version(), version);
}

TEST_F(PhysicsTest, ChildCollidersRideOnTheParentBodyAndRefitWhenMoved) {
    Object* fish = make("Fish", {0, 0});
    auto& rb = fish->AddComponent<Rigidbody2D>();
    // The fin gets no body of its own. The parent stands at the origin, so its world position (2,
    // 0) is also its local one.
    Object* fin = make("Fin", {2, 0}, &fish->transform());
    auto& finCollider = fin->AddComponent<CircleCollider2D>();
    finCollider.radius = 0.25f;
    Physics2D::syncTransforms();
    EXPECT_EQ(finCollider.attachedRigidbody(), &rb);
    ASSERT_EQ(rb.attachedColliders().size(), 1u);

    rb.setVelocity({1, 0});
    // 50 steps at 1 m/s carry the parent to x = 1 and the fin from 2 to 3.
    step(50);
    EXPECT_NEAR(fin->transform().position().x, 3, 1e-3f) << "the child moves with the body";
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), &finCollider);

    // Position and radius change together without a sync call, so the step must pick up both. The
    // parent moves on to x = 1.02, which puts the fin's centre at (1.02, 2).
    fin->transform().setLocalPosition({0, 2, 0});
    finCollider.radius = 0.5f;
    step();
    // This point lies 0.4 above the new centre: inside the new radius of 0.5 but outside the old
    // 0.25, so it fails if only the position was taken over.
    EXPECT_EQ(Physics2D::OverlapPoint({1.02f, 2.4f}), &finCollider);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
}

TEST_F(PhysicsTest, ABodyAddedAfterItsCollidersTakesThemOverAndGivesThemBack) {
    Object* fish = make("Fish", {0, 0});
    auto& collider = fish->AddComponent<CircleCollider2D>();
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    auto& rb = fish->AddComponent<Rigidbody2D>();
    // The takeover happens as the component is added; no step or sync comes between.
    EXPECT_EQ(collider.attachedRigidbody(), &rb);
    rb.setVelocity({1, 0});
    step(10);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), &collider);

    // Handing the collider back is immediate too. The body still had a speed of 1 m/s, so ten more
    // steps would carry the fish 0.2 units if the collider remained attached.
    rb.setEnabled(false);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    EXPECT_TRUE(collider.inWorld()) << "a collider without a body stays as a static one";
    Vec2 at = fish->transform().position().xy();
    step(10);
    EXPECT_EQ(fish->transform().position().xy(), at);
}

TEST_F(PhysicsTest, MovePositionSweepsAKinematicBodyInOneStep) {
    Object* gate = make("Gate", {0, 0});
    auto& rb = gate->AddComponent<Rigidbody2D>();
    rb.bodyType = RigidbodyType2D::Kinematic;
    gate->AddComponent<BoxCollider2D>();
    // The whole unit is covered in a single step of 0.02 s, which amounts to 50 m/s during that
    // step.
    rb.MovePosition({1, 0});
    step();
    EXPECT_NEAR(gate->transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 0, 1e-5f) << "the sweep velocity does not linger";
    // A second step without a new request must leave the gate where it is. A leftover sweep speed
    // would carry it another unit.
    step();
    EXPECT_NEAR(gate->transform().position().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, FieldsChangedAtRunTimeReachTheBody) {
    Object* fish = ball("Fish", {0, 0});
    auto* rb = fish->GetComponent<Rigidbody2D>();
    rb->mass = 4;
    // No step separates this from the mass change, so the impulse must already use the new mass: 4
    // / 4 kg = 1 m/s.
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    step();
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);

    rb->freezeRotation = true;
    // The freeze must win over a torque given after it, leaving exactly zero spin and not just a
    // small one.
    rb->AddTorque(10, ForceMode2D::Impulse);
    step();
    EXPECT_EQ(rb->angularVelocity(), 0);

    rb->simulated = false;
    Vec2 at = rb->position();
    // The body still has about 1 m/s, so five steps would move it 0.1 units if it were simulated.
    step(5);
    EXPECT_EQ(rb->position(), at);
}

TEST_F(PhysicsTest, ChangingTheFixedStepTakesEffectOnTheNextStep) {
    Object* fish = ball("Fish", {0, 0});
    fish->GetComponent<Rigidbody2D>()->setVelocity({1, 0});
    Time::fixedDeltaTime = 0.02f;
    frames(1, 0.02f);
    EXPECT_NEAR(fish->transform().position().x, 0.02f, 1e-5f);
    // The fish stands at 0.02. One step of the new length brings it to 0.03, whereas a step length
    // remembered from before would give 0.04 or, with too little time for a step, leave it at
    // 0.02.
    Time::fixedDeltaTime = 0.01f;
    frames(1, 0.01f);
    EXPECT_NEAR(fish->transform().position().x, 0.03f, 1e-5f) << "one step of the new length";
    frames(1, 0.02f);
    EXPECT_NEAR(fish->transform().position().x, 0.05f, 1e-5f) << "two steps of 0.01 s in a 0.02 s frame";
}

TEST_F(PhysicsTest, ResetsLeaveNoBodiesBehindAndRebuildLiveOnes) {
    ball("A", {0, 0});
    box("B", {5, 0}, {1, 1});
    // The box has no Rigidbody2D and still counts, so a bare collider takes up a body in the world
    // too.
    EXPECT_EQ(Physics2D::bodyCount(), 2);
    Physics2D::reset();
    EXPECT_EQ(Physics2D::bodyCount(), 2) << "live components come back in the new world";
    EXPECT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);
    // This removes the objects themselves, so nothing is left to rebuild and the count drops to
    // zero.
    Engine::reset();
    EXPECT_EQ(Physics2D::bodyCount(), 0);
}

TEST_F(PhysicsTest, ScenesSetBodyAndColliderFieldsByName) {
    installDataLayer();
    const char* text = R"({"objects": [{"name": "Fish", "layer": "Stone", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3, "linearDrag": 2, "freezeRotation": true},
        {"type": "CircleCollider2D", "radius": 0.75, "isTrigger": true, "offset": [1, 0]},
        {"type": "AreaEffector2D", "forceAngle": 90, "forceMagnitude": 4}]}]})";
    std::string error;
    // Components are chosen by their type name and fields by their key, with enum values written
    // as words. On failure the result is null and the reason is in the error string, so that is
    // printed by the assertion below.
    auto built = buildScene(json::parse(text), "t", "scenes/t.json", error);
    ASSERT_NE(built, nullptr) << error;
    Object* fish = built->find("Fish");
    ASSERT_NE(fish, nullptr);
    auto* rb = fish->GetComponent<Rigidbody2D>();
    auto* circle = fish->GetComponent<CircleCollider2D>();
    ASSERT_TRUE(rb && circle);
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_TRUE(rb->freezeRotation);
    // 0.75 has an exact float form, so the value read from the text can be compared without a
    // tolerance.
    EXPECT_EQ(circle->radius, 0.75f);
    EXPECT_TRUE(circle->isTrigger);
    EXPECT_EQ(circle->offset, (Vec2{1, 0}));
    EXPECT_EQ(fish->GetComponent<AreaEffector2D>()->forceMagnitude, 4);

    // A word that is no body type must refuse the whole scene, not fall back to a default, and the
    // message has to quote the word so that the author of the scene can find it.
    auto refused = buildScene(json::parse(R"({"objects": [{"name": "F", "components": [
        {"type": "Rigidbody2D", "bodyType": "Floating"}]}]})"),
                              "t", "scenes/t.json", error);
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(error.find("Floating"), std::string::npos) << error;
}

}  // namespace
}  // namespace physics_test
