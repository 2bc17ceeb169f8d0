#pragma once
// Shared set-up for the physics tests: an empty engine and physics world, the
// layer names the game uses, builders for bodies and colliders, and a
// component that writes down every contact call it gets.

#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Effectors.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Register.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "support/EngineTest.hpp"

namespace physics_test {

using namespace engine;

inline constexpr int kStoneLayer = 8;
inline constexpr int kWaterLayer = 4;  // a predefined layer name

/// Writes "enter:Other" style lines for every contact call.
class Recorder : public Component {
public:
    std::vector<std::string> log;
    std::vector<Collision2D> collisions;

    void OnTriggerEnter2D(Collider2D& other) override { log.push_back("enter:" + other.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& other) override { log.push_back("exit:" + other.gameObject().name()); }
    void OnCollisionEnter2D(Collision2D& c) override {
        log.push_back("hit:" + c.gameObject->name() + "/" + c.gameObject->tag());
        collisions.push_back(c);
    }
    void OnCollisionExit2D(Collision2D& c) override { log.push_back("unhit:" + c.gameObject->name()); }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    static void SetUpTestSuite() {
        static bool registered = false;
        if (!registered) registerPhysicsTypes();
        registered = true;
        Layers::define(kStoneLayer, "Stone");
    }
    void SetUp() override {
        EngineTest::SetUp();
        Physics2D::reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Physics2D::reset();
    }

    /// Steps the world directly, n fixed steps.
    static void step(int n = 1) {
        for (int i = 0; i < n; ++i) Physics2D::simulate(Time::fixedDeltaTime);
    }

    Object* make(const std::string& name, Vec2 at, Transform* parent = nullptr) {
        Object* o = Object::create(name, nullptr, parent);  // the active scene: table cases make their own
        o->transform().setPosition(at);
        return o;
    }
    /// A dynamic circle of radius r with a recorder.
    Object* ball(const std::string& name, Vec2 at, float r = 0.5f) {
        Object* o = make(name, at);
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>().radius = r;
        o->AddComponent<Recorder>();
        Physics2D::syncTransforms();
        return o;
    }
    /// A static box (no body) with a recorder.
    Object* box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        Object* o = make(name, at);
        auto& c = o->AddComponent<BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        o->AddComponent<Recorder>();
        Physics2D::syncTransforms();
        return o;
    }
    static std::vector<std::string>& logOf(Object* o) { return o->GetComponent<Recorder>()->log; }
};

}  // namespace physics_test
