// Cost of one physics step with a river's worth of fish: 200 dynamic bodies
// pushed about inside walls, crossing 50 trigger areas (contacts, reports and
// transform sync included), and of the black fish's 36-line obstacle fan.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace {

using namespace engine;

// The walls form a square from -40 to 40 on both axes. Everything is placed within 35 of the
// centre, so nothing starts on a wall.
constexpr float kHalfWidth = 40;  // world units
constexpr int kBodies = 200;
constexpr int kTriggers = 50;

// Counts trigger enters so the reports are not optimised into nothing.
class Counter : public Component {
public:
    int enters = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
};

// Sets up the same world for both benchmarks and resets engine and physics before and after, so
// neither sees the other's objects. The fish pointers refer to components held by the engine's
// objects, so they must not be used after a reset.
struct River {
    std::vector<Rigidbody2D*> fish;

    River() {
        Engine::reset();
        Physics2D::reset();
        SceneManager::CreateScene("Bench");
        // The fixed seed gives the same layout each time. Areas, fish and stones draw their
        // positions in that order, so an extra draw in between would move everything placed after
        // it and change the measured load.
        Random::seed(7);
        Object* walls = Object::create("Walls");
        // Four walls need five points, as the last repeats the first to close the outline.
        walls->AddComponent<EdgeCollider2D>().points = {{-kHalfWidth, -kHalfWidth},
                                                        {kHalfWidth, -kHalfWidth},
                                                        {kHalfWidth, kHalfWidth},
                                                        {-kHalfWidth, kHalfWidth},
                                                        {-kHalfWidth, -kHalfWidth}};
        for (int i = 0; i < kTriggers; ++i) {
            Object* area = Object::create("Area");
            area->transform().setPosition(Vec2{Random::range(-35.0f, 35.0f), Random::range(-35.0f, 35.0f)});
            auto& box = area->AddComponent<BoxCollider2D>();
            box.size = {4, 4};
            // A trigger reports overlaps without pushing bodies away, so fish can swim through the
            // areas.
            box.isTrigger = true;
            area->AddComponent<Counter>();
        }
        for (int i = 0; i < kBodies; ++i) {
            Object* o = Object::create("Fish");
            o->transform().setPosition(Vec2{Random::range(-35.0f, 35.0f), Random::range(-35.0f, 35.0f)});
            auto& rb = o->AddComponent<Rigidbody2D>();
            // Drag works against the constant pushing, so speeds level off instead of growing with
            // every step.
            rb.linearDrag = 1;
            o->AddComponent<CircleCollider2D>().radius = 0.4f;
            o->AddComponent<Counter>();
            fish.push_back(&rb);
        }
        // Stones get a layer of their own, so the line fan can pick them out by mask.
        Layers::define(8, "Stone");
        for (int i = 0; i < 30; ++i) {
            Object* stone = Object::create("Stone");
            stone->setLayer(8);
            stone->transform().setPosition(Vec2{Random::range(-35.0f, 35.0f), Random::range(-35.0f, 35.0f)});
            stone->AddComponent<CircleCollider2D>().radius = 1.5f;
        }
        // Positions were set through transforms, so they are passed on to physics before the first
        // step or query.
        Physics2D::syncTransforms();
    }
    ~River() {
        Engine::reset();
        Physics2D::reset();
    }

    // Gives each fish a force of size 3 whose direction depends on its index and turns by 0.05
    // radians a step. Fish 10 at step 20 has an angle of 7 + 1 = 8 radians, so a force of about
    // (-0.44, 2.97).
    void push(int stepIndex) {
        for (size_t i = 0; i < fish.size(); ++i) {
            float a = static_cast<float>(i) * 0.7f + static_cast<float>(stepIndex) * 0.05f;
            fish[i]->AddForce({std::cos(a) * 3, std::sin(a) * 3});
        }
    }
};

void BM_PhysicsStep(benchmark::State& s) {
    River river;
    for (int i = 0; i < 50; ++i) {  // settle into a steady state of contacts
        river.push(i);
        Physics2D::simulate(0.02f);
    }
    // Carries on from the 50 settling steps, so the force directions do not jump when timing
    // starts.
    int n = 50;
    for (auto _ : s) {
        river.push(n++);
        Physics2D::simulate(0.02f);
    }
    s.counters["bodies"] = kBodies;
    s.counters["triggers"] = kTriggers;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// One iteration is the whole fan of 36 lines, not a single line.
void BM_LinecastFan(benchmark::State& s) {
    River river;
    Physics2D::simulate(0.02f);
    // The mask leaves out fish, areas and walls, so only stones count as hits.
    uint32_t stones = Layers::mask({"Stone"});
    int hits = 0;
    for (auto _ : s) {
        for (int i = 0; i < 36; ++i) {
            // Steps of 10 degrees, from 0 to 350, go once round without repeating a direction; i =
            // 9 gives 90 degrees and an end point of about (0, 6).
            float a = static_cast<float>(i) * 10.0f * kDeg2Rad;
            if (Physics2D::Linecast({0, 0}, {std::cos(a) * 6, std::sin(a) * 6}, stones)) ++hits;
        }
    }
    // Using the total keeps the compiler from dropping the casts as work without a result.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_LinecastFan)->Unit(benchmark::kMicrosecond);

}  // namespace
