// Headless game logic with the autopilot playing: each level scene from its start until the
// autopilot leaves it (or ten minutes of game time), nothing drawn. "x_realtime" is game time
// over the wall time of those frames (frames that loaded a scene left out); "vs_goal" is it over
// the 500× a level should reach.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Assets.hpp"

namespace {

namespace fs = std::filesystem;

constexpr float kFrameSeconds = 1.0f / 30.0f;  // the headless frame
constexpr int kMaxFrames = 18000;
constexpr double kGoal = 500;

struct Played {
    int frames = 0;
    double wallSeconds = 0;
};

Played autoplay(const std::string& scene) {
    fs::path data = fs::temp_directory_path() / ("rb-bench-autoplay-" + std::to_string(::getpid()));
    app::resetForTests();
    GameSaveData::current = GameSaveData();
    app::Options o;
    o.scene = scene;
    o.headless = true;
    o.autoplay = true;
    o.seed = 1;
    o.frames = kMaxFrames;
    o.dataDir = data.string();

    Played played;
    std::chrono::steady_clock::time_point start;
    bool loadedThisFrame = false, entered = false;
    int loaded = engine::SceneManager::addSceneLoaded([&](engine::Scene& s) {
        loadedThisFrame = true;
        // Leaving the scene ends the measure; the next one is another case.
        if (entered && s.name() != scene) engine::Engine::requestQuit(0);
        if (s.name() == scene) entered = true;
    });
    engine::Engine::addHook(
        engine::FramePhase::BeginFrame, "bench-start", [&] { start = std::chrono::steady_clock::now(); },
        INT_MIN);
    engine::Engine::addHook(
        engine::FramePhase::EndOfFrame, "bench-end",
        [&] {
            if (!loadedThisFrame) {
                played.wallSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                ++played.frames;
            }
            loadedThisFrame = false;
        },
        INT_MAX);
    app::run(o, "");
    engine::Engine::removeHook("bench-start");
    engine::Engine::removeHook("bench-end");
    engine::SceneManager::removeSceneLoaded(loaded);
    std::error_code ec;
    fs::remove_all(data, ec);
    return played;
}

void BM_Autoplay(benchmark::State& state, const std::string& scene) {
    engine::assets().setRoot(RB_SOURCE_ASSETS);
    engine::log::setEcho(false);  // the run's log goes to its file; the figures to the console
    Played played;
    for (auto _ : state) played = autoplay(scene);
    double gameSeconds = played.frames * double(kFrameSeconds);
    double speed = played.wallSeconds > 0 ? gameSeconds / played.wallSeconds : 0;
    state.counters["frames"] = played.frames;
    state.counters["us_frame"] = played.frames ? played.wallSeconds * 1e6 / played.frames : 0;
    state.counters["x_realtime"] = speed;
    state.counters["vs_goal"] = speed / kGoal;
}

// Every level scene that ships.
const bool levelCases = [] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(RB_SOURCE_ASSETS) / "scenes")) {
        std::string name = e.path().stem().string();
        if (e.path().extension() == ".json" && name.rfind("level", 0) == 0 && name != "level1_end")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        benchmark::RegisterBenchmark(("BM_Autoplay/" + name).c_str(), BM_Autoplay, name)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

}  // namespace
