// Game logic against the object count: frames of "level1_part1" headless (nothing drawn) with
// 100 and with 1,000 extra flowers from the level's own prefab. "ratio" is the 1,000-flower
// frame over the 100-flower one, both measured in the same run (linear would be 10; the goal
// is 12 at most).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Renderer.hpp"

namespace {

using namespace engine;

struct DataFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rb-bench-logic-" + std::to_string(::getpid()));
    DataFolder() {
        std::filesystem::create_directories(dir);
        Paths::init(dir.string());
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void prepare() {
    static const bool registered = [] {
        assets().setRoot(RB_SOURCE_ASSETS);
        app::registerAll();
        return true;
    }();
    (void)registered;
    static const DataFolder data;
}

// The median frame, in milliseconds, of the level with `flowers` more flowers in it.
double medianFrame(int flowers, int frames) {
    Engine::reset();
    Engine::setHeadless(true);
    Renderer::get().init(RendererConfig{.backend = RenderBackend::Null});
    Const::resetForTests();
    Const::OnBeforeSceneLoadRuntimeMethod();
    if (!SceneManager::LoadScene("level1_part1", LoadSceneMode::Additive)) return 0;
    auto prefab = assets().load<Prefab>("prefabs/level/flower.json");
    if (!prefab) return 0;
    for (int i = 0; i < flowers; ++i)
        instantiate(*prefab, nullptr, Vec3{float(i % 50) * 3.0f - 75, float(i / 50) * 3.0f - 30, 0});
    for (int i = 0; i < 10; ++i) Engine::frame(1.0f / 30);
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        Engine::frame(1.0f / 30);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    Engine::reset();
    Renderer::get().shutdown();
    return times[times.size() / 2];
}

void BM_FlowerLogicScaling(benchmark::State& state) {
    prepare();
    // The machine is shared: each size keeps its best median of the repetitions, taken in turns
    // so a busy moment does not fall on one size alone.
    double small = 1e9, large = 1e9;
    for (auto _ : state) {
        small = std::min(small, medianFrame(100, 60));
        large = std::min(large, medianFrame(1000, 60));
    }
    state.counters["ms_100"] = small;
    state.counters["ms_1000"] = large;
    state.counters["ratio"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_FlowerLogicScaling)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
