// Trigger and collision reports: who hears them, how often, and what happens
// when handlers tear things down while the reports go out.

#include <functional>
#include <optional>
#include <stdexcept>

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

using Log = std::vector<std::string>;

// Brings colliders together and apart and compares the lines that Recorder components wrote with
// the expected ones. A log grows over a whole test, so an expected log holds the full history and
// shows both missing and repeated calls. Reports go out during a step, and also straight from a
// call that switches a touching object off. The tests cover triggers, solid hits and ignored
// layers, then handlers that remove their own object or throw while other receivers are still
// waiting for their call.
struct TriggerCase {
    const char* name;
    // Runs once the fish sits inside the area and both have heard the enter.
    std::function<void(Object* area, Object* fish)> action;
    Log area;
    std::optional<Log> fish;  // unset when the fish is gone
};

// How the touch ends decides who hears it. Disabling only a collider or a body still gives both
// sides the exit, while a deactivated fish keeps just its enter and the area alone hears it leave.
// With its body disabled the fish has not moved, yet the touch ends.
TEST_F(PhysicsTest, TriggerEnterAndExitReachBothSidesOnceEach) {
    const Log entered{"enter:Fish"};
    const Log left{"enter:Fish", "exit:Fish"};
    const TriggerCase cases[] = {
        {"staying inside", [](Object*, Object*) {}, entered, Log{"enter:Area"}},
        {"separation",
         [](Object*, Object* f) {
             f->transform().setPosition(Vec2{5, 0});
         },
         left, Log{"enter:Area", "exit:Area"}},
        {"area collider disabled",
         [](Object* a, Object*) { a->GetComponent<Collider2D>()->setEnabled(false); }, left,
         Log{"enter:Area", "exit:Area"}},
        {"fish collider disabled",
         [](Object*, Object* f) { f->GetComponent<Collider2D>()->setEnabled(false); }, left,
         Log{"enter:Area", "exit:Area"}},
        {"fish deactivated", [](Object*, Object* f) { f->SetActive(false); }, left, Log{"enter:Area"}},
        {"fish destroyed", [](Object*, Object* f) { Object::DestroyImmediate(f); }, left, std::nullopt},
        {"fish body disabled, collider left static",
         [](Object*, Object* f) { f->GetComponent<Rigidbody2D>()->setEnabled(false); }, left,
         Log{"enter:Area", "exit:Area"}},
        {"area resized while the fish is inside",
         [](Object* a, Object*) {
             // The new size still covers the fish. Fitting the shape again must pass unnoticed: no
             // exit and no second enter.
             a->GetComponent<BoxCollider2D>()->size = {3, 3};
         },
         entered, Log{"enter:Area"}},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        Physics2D::reset();
        SceneManager::CreateScene("Case");
        Object* area = box("Area", {0, 0}, {2, 2}, true);
        // Starts well outside the area, so the empty log after the first step proves that the
        // later enter comes from the move.
        Object* fish = ball("Fish", {5, 0});
        step();
        EXPECT_TRUE(logOf(area).empty());
        fish->transform().setPosition(Vec2{0, 0});
        // Three steps, not one, so that a report repeated for every step of a lasting touch would
        // show up as extra lines.
        step(3);
        // Stops the test if the touch never began, since no action below would mean anything then.
        ASSERT_EQ(logOf(area), entered);
        c.action(area, fish);
        step(3);
        EXPECT_EQ(logOf(area), c.area);
        // A destroyed fish must not be asked for its log, so its case has no expected one.
        if (c.fish) {
            EXPECT_EQ(logOf(fish), *c.fish);
        }
    }
}

TEST_F(PhysicsTest, AStaticTriggerMovedOntoASleepingBodyStillReports) {
    Object* fish = ball("Fish", {0, 0});
    Object* area = box("Area", {10, 0}, {2, 2}, true);
    // 60 steps at rest, 1.2 s, are enough for the body to fall asleep. The area waits 10 units
    // away so that it does not touch the fish meanwhile.
    step(60);
    ASSERT_TRUE(fish->GetComponent<Rigidbody2D>()->IsSleeping());
    // Neither side moves by simulation here: one has no body and the other sleeps. The move of the
    // transform alone has to bring about the report, within one step.
    area->transform().setPosition(Vec2{0, 0});
    step();
    EXPECT_EQ(logOf(area), Log{"enter:Fish"});
    EXPECT_EQ(logOf(fish), Log{"enter:Area"});
}

TEST_F(PhysicsTest, AChildColliderReportsToItsObjectAndToTheBodysObject) {
    Object* fish = make("Fish", {5, 0});
    fish->AddComponent<Rigidbody2D>();
    // The body's object has a recorder but no collider, so whatever it hears was passed on from
    // the child's collider.
    fish->AddComponent<Recorder>();
    Object* mouth = make("Mouth", {5, 0}, &fish->transform());
    auto& sight = mouth->AddComponent<CircleCollider2D>();
    sight.isTrigger = true;
    mouth->AddComponent<Recorder>();
    Object* stone = box("Stone", {0, 0}, {1, 1});
    step();
    fish->transform().setPosition(Vec2{0.5f, 0});
    step();
    EXPECT_EQ(logOf(mouth), Log{"enter:Stone"});
    EXPECT_EQ(logOf(fish), Log{"enter:Stone"});
    // One enter only, although two objects on the other side were told. It names the object of the
    // collider, not that of the body.
    EXPECT_EQ(logOf(stone), Log{"enter:Mouth"});
    // No step follows: the exit must be delivered during this call.
    mouth->SetActive(false);
    EXPECT_EQ(logOf(fish), (Log{"enter:Stone", "exit:Stone"})) << "the body's object still hears the exit";
    EXPECT_EQ(logOf(stone), (Log{"enter:Mouth", "exit:Mouth"}));
}

TEST_F(PhysicsTest, CollisionEnterCarriesTheOtherSideAndItsTag) {
    Object* stone = box("Rock", {2, 0}, {1, 1});
    // Name and tag differ on purpose, so the logged "Rock/Stone" shows that each was read from its
    // own place.
    stone->setTag("Stone");
    stone->setLayer(kStoneLayer);
    Object* fish = ball("Fish", {0, 0});
    auto* rb = fish->GetComponent<Rigidbody2D>();
    rb->setVelocity({5, 0});
    // The stone's near face is at x = 1.5 and the fish has radius 0.5, so they meet when its
    // centre reaches 1. At 0.1 units a step that takes about ten steps; 30 is a bound that keeps a
    // missed hit from looping forever.
    for (int i = 0; i < 30 && logOf(fish).empty(); ++i) step();

    ASSERT_EQ(logOf(fish), Log{"hit:Rock/Stone"});
    const Collision2D& seen = fish->GetComponent<Recorder>()->collisions.at(0);
    // Seen from the receiver, collider and rigidbody belong to the object that was hit, while the
    // two fields with "other" in their name are the receiver's own.
    EXPECT_EQ(seen.collider, stone->GetComponent<Collider2D>());
    EXPECT_EQ(seen.otherCollider, fish->GetComponent<Collider2D>());
    EXPECT_EQ(seen.rigidbody, nullptr) << "the stone has no body";
    EXPECT_EQ(seen.otherRigidbody, rb);
    ASSERT_GT(seen.contactCount(), 0);
    EXPECT_NEAR(seen.GetContact(0).normal.x, -1, 1e-3f) << "the normal pushes the receiver away";
    EXPECT_NEAR(seen.GetContact(0).point.x, 1.5f, 0.05f);
    // The receiver's velocity minus that of the other side, taken before the impact: 5 - 0 for the
    // fish and 0 - 5 for the stone further down.
    EXPECT_NEAR(seen.relativeVelocity.x, 5, 1e-3f);

    ASSERT_EQ(logOf(stone), Log{"hit:Fish/Untagged"});
    // The same hit seen from the stone: the roles swap, and both the normal and the relative
    // velocity change sign.
    const Collision2D& felt = stone->GetComponent<Recorder>()->collisions.at(0);
    EXPECT_EQ(felt.rigidbody, rb);
    EXPECT_NEAR(felt.GetContact(0).normal.x, 1, 1e-3f);
    EXPECT_NEAR(felt.relativeVelocity.x, -5, 1e-3f);

    // Moved away by code, the pair must still end its touch in the next step, with one exit for
    // each side.
    fish->transform().setPosition(Vec2{-5, 0});
    step();
    EXPECT_EQ(logOf(fish), (Log{"hit:Rock/Stone", "unhit:Rock"}));
    EXPECT_EQ(logOf(stone), (Log{"hit:Fish/Untagged", "unhit:Fish"}));
}

TEST_F(PhysicsTest, IgnoredLayersNeverTouch) {
    Object* stone = box("Rock", {0, 0}, {1, 1});
    stone->setLayer(kStoneLayer);
    Object* fish = ball("Fish", {5, 0});
    fish->setLayer(kWaterLayer);
    Physics2D::IgnoreLayerCollision(kStoneLayer, kWaterLayer);
    // Asked with the layers swapped, since the rule holds for the pair and not for an order.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kWaterLayer, kStoneLayer));
    // The fish now spans x 0 to 1 and the stone -0.5 to 0.5, so they would touch if their layers
    // did not ignore each other.
    fish->transform().setPosition(Vec2{0.5f, 0});
    step(2);
    EXPECT_TRUE(logOf(fish).empty());
    EXPECT_FALSE(fish->GetComponent<Collider2D>()->IsTouching(*stone->GetComponent<Collider2D>()));
}

// Destroys or switches off its own object on the first trigger it enters.
class Leaver : public Component {
public:
    // True removes the object at the end of the frame, so it lives through the rest of the report.
    // False switches it off inside the handler, while reports are still going out.
    bool destroy = true;
    int enters = 0;
    void OnTriggerEnter2D(Collider2D&) override {
        ++enters;
        if (destroy)
            Object::Destroy(&gameObject());
        else
            gameObject().SetActive(false);
    }
};

TEST_F(PhysicsTest, AnObjectMayDestroyItselfInItsOwnTriggerEnter) {
    // Two areas in the same place give the fish two enters in one report, so it asks for its
    // removal while the other is part of the same batch.
    Object* a = box("A", {0, 0}, {2, 2}, true);
    Object* b = box("B", {0, 0}, {2, 2}, true);
    Object* fish = ball("Fish", {0, 0});
    fish->AddComponent<Leaver>();
    // Runs whole frames because a delayed destroy is carried out at the end of a frame; stepping
    // physics alone would not reach it.
    frames(1);
    EXPECT_EQ(Object::Find("Fish"), nullptr) << "destroyed at the end of the frame";
    frames(2);
    EXPECT_EQ(logOf(a), (Log{"enter:Fish", "exit:Fish"}));
    EXPECT_EQ(logOf(b), (Log{"enter:Fish", "exit:Fish"}));
    EXPECT_TRUE(logs.errors().empty());
}

TEST_F(PhysicsTest, AnObjectMaySwitchItselfOffInItsOwnTriggerEnter) {
    Object* a = box("A", {0, 0}, {2, 2}, true);
    Object* b = box("B", {0, 0}, {2, 2}, true);
    Object* fish = ball("Fish", {0, 0});
    auto& leaver = fish->AddComponent<Leaver>();
    // Must be set before the first frame, since the fish already lies inside both areas and enters
    // them in the first step.
    leaver.destroy = false;
    frames(3);
    EXPECT_EQ(leaver.enters, 1) << "the other enter of the same report is dropped";
    // Each area heard either nothing or a matched enter and exit, never an exit alone.
    for (Object* area : {a, b}) {
        const Log& l = logOf(area);
        EXPECT_TRUE(l.empty() || l == (Log{"enter:Fish", "exit:Fish"})) << area->name() << ": " << l.size();
    }
    // It switches itself off again at the first new enter, so the count rises by one although
    // there are two areas.
    fish->SetActive(true);
    frames(1);
    EXPECT_EQ(leaver.enters, 2) << "back on inside the areas, it enters again";
    EXPECT_TRUE(logs.errors().empty());
}

TEST_F(PhysicsTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    struct Thrower : Component {
        void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
    };
    Object* area = box("Area", {0, 0}, {2, 2}, true);
    // Sits on the same object as the area's recorder, so the exception is raised among handlers of
    // one object as well as between the two sides of the pair.
    area->AddComponent<Thrower>();
    Object* fish = ball("Fish", {0, 0});
    step();
    EXPECT_EQ(logOf(fish), Log{"enter:Area"});
    EXPECT_EQ(logOf(area), Log{"enter:Fish"});
    ASSERT_EQ(logs.errors().size(), 1u);
    // The log entry has to name the handler, the object and the text of the exception, so that the
    // failing component can be found.
    EXPECT_NE(logs.errors()[0].find("OnTriggerEnter2D on 'Area': boom"), std::string::npos)
        << logs.errors()[0];
}

}  // namespace
}  // namespace physics_test
