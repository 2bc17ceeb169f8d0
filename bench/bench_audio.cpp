// Synth rendering cost: the 30-second river music loop (pads, melody, echo and reverb), which
// renders once when its clip first loads, and a short one-shot for comparison.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/audio/Patch.hpp"
#include "engine/audio/Synth.hpp"

namespace {

// A file that cannot be opened is not noticed here; parsePatch then gets empty text. A failed
// parse throws, so no benchmark runs on a missing patch.
engine::audio::Patch loadPatch(const char* file) {
    std::ifstream in(std::string(RB_SOURCE_ASSETS) + "/audio/" + file);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto patch = engine::audio::parsePatch(text.str(), file, error);
    if (!patch) throw std::runtime_error(error);
    return *patch;
}

void BM_RenderMusicLoop(benchmark::State& state) {
    // Loaded outside the timed loop, so only rendering is measured.
    const auto patch = loadPatch("music_river.json");
    for (auto _ : state) {
        auto pcm = engine::audio::render(patch);
        // Keeps the compiler from dropping a render whose samples nobody reads.
        benchmark::DoNotOptimize(pcm.samples.data());
    }
    // Reported beside the time per render, so the two can be compared: 300 ms for 30 seconds of
    // audio would be 100 times real time.
    state.counters["audio_s"] = patch.length;
}
BENCHMARK(BM_RenderMusicLoop)->Unit(benchmark::kMillisecond);

void BM_RenderChime(benchmark::State& state) {
    const auto patch = loadPatch("blossom_chime.json");
    for (auto _ : state) {
        auto pcm = engine::audio::render(patch);
        benchmark::DoNotOptimize(pcm.samples.data());
    }
}
BENCHMARK(BM_RenderChime)->Unit(benchmark::kMillisecond);

// Reads the file once before the loop, so the figure covers parsing the text and no disk access.
void BM_ParseMusicLoop(benchmark::State& state) {
    std::ifstream in(std::string(RB_SOURCE_ASSETS) + "/audio/music_river.json");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    for (auto _ : state) {
        std::string error;
        auto patch = engine::audio::parsePatch(json, "music_river.json", error);
        benchmark::DoNotOptimize(patch);
    }
}
BENCHMARK(BM_ParseMusicLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
