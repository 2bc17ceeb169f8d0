// Frame-loop and scene-loading costs of the engine core.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"

namespace {

using namespace engine;

// Moves its object along x by speed times the frame time. Its cost is one transform write per
// Update, unlike Counter, which touches no transform.
class Drift : public Component {
public:
    float speed = 1;
    void Update() override { transform().translate({speed * Time::deltaTime, 0, 0}); }
};

// FixedUpdate gathers time in phase and LateUpdate turns it into a rotation, so this type covers
// the two callbacks the others leave out. A phase of 1.5 gives a local rotation of 15.
class Wobble : public Component {
public:
    float phase = 0;
    void FixedUpdate() override { phase += Time::deltaTime; }
    void LateUpdate() override { transform().setLocalRotation(phase * 10); }
};

// Does almost nothing, so its share of a frame is mainly the cost of calling Update.
class Counter : public Component {
public:
    int n = 0;
    void Update() override { ++n; }
};

// Makes speed settable from scene data; the JSON scene below sets it to 2 in place of the default
// 1.
void reflectDrift(TypeBuilder<Drift>& t) { t.field("speed", &Drift::speed); }

void registerBenchTypes() {
    // The benchmark library may call a benchmark function several times while it looks for an
    // iteration count, so the flag keeps the types from being added twice.
    static bool done = false;
    if (done) return;
    done = true;
    types().add<Drift>("BenchDrift", reflectDrift);
    types().add<Wobble>("BenchWobble");
    types().add<Counter>("BenchCounter");
    installDataLayer();
}

// One frame of 1,000 objects with three components each.
void BM_FrameThousandObjects(benchmark::State& state) {
    Engine::reset();
    Scene* scene = SceneManager::CreateScene("bench");
    for (int i = 0; i < 1000; ++i) {
        Object* o = Object::create("o" + std::to_string(i), scene);
        o->AddComponent<Drift>();
        o->AddComponent<Wobble>();
        o->AddComponent<Counter>();
    }
    // One frame runs untimed, so first-frame work on the new objects stays out of the measurement.
    Engine::frame(1.0f / 30);
    for (auto _ : state) Engine::frame(1.0f / 30);
    state.SetLabel("per frame");
    Engine::reset();
}
BENCHMARK(BM_FrameThousandObjects)->Unit(benchmark::kMicrosecond);

// Building a 500-object scene from JSON, with validation and reference fix-ups.
void BM_BuildFiveHundredObjectScene(benchmark::State& state) {
    registerBenchTypes();
    // The document is put together once, before the timed loop. Object 10, for example, is "o10"
    // at x = 1.0 with rotation 10, and carries one BenchDrift and one BenchCounter.
    json doc;
    doc["objects"] = json::array();
    for (int i = 0; i < 500; ++i) {
        json o = {{"name", "o" + std::to_string(i)},
                  {"transform", {{"position", {i * 0.1, 0, 0}}, {"rotation", i}}},
                  {"components",
                   json::array({{{"type", "BenchDrift"}, {"speed", 2}}, {{"type", "BenchCounter"}}})}};
        doc["objects"].push_back(o);
    }
    for (auto _ : state) {
        std::string error;
        auto scene = buildScene(doc, "bench", "bench.json", error);
        benchmark::DoNotOptimize(scene);
        auto roots = scene->rootObjects();
        // Destroying the roots is part of the timed loop, so the figure covers building the scene
        // and tearing it down.
        for (Object* r : roots) Object::DestroyImmediate(r);
        // The frame loop compacts the destroyed components away; without it every repetition
        // would walk the leftovers of all the ones before.
        World::processDestroys();
    }
}
BENCHMARK(BM_BuildFiveHundredObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
