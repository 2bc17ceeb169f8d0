// Starting the game and changing scenes. BootToFirstFrame: from the start of the run (window,
// settings, the boot scene) to the end of its first frame, against the 250 ms a player should
// wait at most ("vs_goal" over 1 is too slow); the first run has an empty disk cache, the later
// ones a warm one. SceneLoadStalls: the autopilot plays from the boot into level 1 headless and
// the longest frame is kept, with a cold and a warm cache, against the 50 ms a frame may take;
// headless, and in a window at the real pace (software-drawn: the title's frames count too).
// RB_FRAME_PROFILE=<ms> logs every frame over that long, phase by phase, and the worst one.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/App.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FrameProfile.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Assets.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

fs::path dataFolder(const std::string& name) {
    return fs::temp_directory_path() / ("rb-bench-boot-" + name + "-" + std::to_string(::getpid()));
}

void freshSession() {
    app::resetForTests();
    GameSaveData::current = GameSaveData();
}

void BM_BootToFirstFrame(benchmark::State& state) {
    engine::assets().setRoot(RB_SOURCE_ASSETS);
    fs::path data = dataFolder("window");
    std::error_code ec;
    fs::remove_all(data, ec);
    double cold = 0, warm = 1e9;
    bool first = true;
    for (auto _ : state) {
        freshSession();
        app::Options o;
        o.frames = 1;
        o.seed = 1;
        o.noAudio = true;
        o.dataDir = data.string();
        Clock::time_point start = Clock::now(), end = start;
        engine::Engine::addHook(
            engine::FramePhase::EndOfFrame, "bench-first-frame", [&] { end = Clock::now(); }, INT_MAX);
        app::run(o, "");
        engine::Engine::removeHook("bench-first-frame");
        double ms = millisecondsBetween(start, end);
        if (first)
            cold = ms;
        else
            warm = std::min(warm, ms);
        first = false;
    }
    fs::remove_all(data, ec);
    state.counters["cold_ms"] = cold;
    state.counters["warm_ms"] = warm < 1e9 ? warm : 0;
    state.counters["vs_goal"] = (warm < 1e9 ? warm : cold) / 250.0;
}
BENCHMARK(BM_BootToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(4);

// The longest frame of a run with the autopilot from the boot to level 1's first part.
double worstFrame(const fs::path& data, int& scenes, bool headless) {
    freshSession();
    app::Options o;
    o.headless = headless;
    o.noAudio = true;
    o.autoplay = true;
    o.seed = 1;
    o.frames = 6000;
    o.dataDir = data.string();
    // From the end of one frame to the end of the next: whatever the loop does between them
    // (a scene change included) shows.
    std::optional<Clock::time_point> last;
    double worst = 0;
    engine::Engine::addHook(
        engine::FramePhase::EndOfFrame, "bench-end",
        [&] {
            Clock::time_point now = Clock::now();
            if (last) worst = std::max(worst, millisecondsBetween(*last, now));
            last = now;
        },
        INT_MAX);
    int loaded = engine::SceneManager::addSceneLoaded([&scenes](engine::Scene& s) {
        ++scenes;
        if (s.name() == "level1_part1") engine::Engine::requestQuit(0);
    });
    app::run(o, "");
    engine::SceneManager::removeSceneLoaded(loaded);
    engine::Engine::removeHook("bench-end");
    // With RB_FRAME_PROFILE set, what the longest frame was made of.
    if (std::string line = engine::FrameProfile::takeWorst(); !line.empty())
        std::fprintf(stderr, "worst %s\n", line.c_str());
    return worst;
}

void BM_SceneLoadStalls(benchmark::State& state) {
    engine::assets().setRoot(RB_SOURCE_ASSETS);
    fs::path data = dataFolder("stalls");
    std::error_code ec;
    double cold = 0, warm = 0;
    int scenes = 0;
    for (auto _ : state) {
        fs::remove_all(data, ec);
        cold = worstFrame(data, scenes, state.range(0) == 0);
        scenes = 0;
        warm = worstFrame(data, scenes, state.range(0) == 0);
    }
    fs::remove_all(data, ec);
    state.counters["cold_worst_ms"] = cold;
    state.counters["warm_worst_ms"] = warm;
    state.counters["scenes"] = scenes;
    state.counters["vs_goal"] = cold / 50.0;
}
// Headless (as fast as it goes) and in a window at the real pace, where the logo and the title
// last as long as a player sees them.
BENCHMARK(BM_SceneLoadStalls)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);

}  // namespace
