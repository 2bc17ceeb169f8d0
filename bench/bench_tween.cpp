// Per-frame cost of the tween manager with 10,000 value tweens inside 2,500
// endless sequences of four tweens each, at 30 frames per second.
//   Chained: the four tweens follow each other (the usual shape of a game sequence).
//   Parallel: the four tweens run side by side, so all 10,000 move every frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenManager.hpp"

namespace {

constexpr int kSequences = 2500;
constexpr int kStepsPerSequence = 4;
constexpr float kFrame = 1.0f / 30.0f;

void runFrames(benchmark::State& state, bool parallel) {
    engine::TweenManager manager;
    std::vector<float> values(static_cast<std::size_t>(kSequences * kStepsPerSequence));
    for (int s = 0; s < kSequences; ++s) {
        engine::Sequence seq = manager.sequence();
        for (int i = 0; i < kStepsPerSequence; ++i) {
            float* v = &values[static_cast<std::size_t>(s * kStepsPerSequence + i)];
            engine::Tween t = manager.to([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.1f * i)
                                  .setEase(engine::Ease::InOutSine);
            if (parallel && i > 0) {
                seq.join(t);
            } else {
                seq.append(t);
            }
        }
        seq.setLoops(-1, engine::LoopType::Yoyo);
    }
    int frame = 0;
    manager.update(frame++, kFrame, kFrame);  // the build frame
    for (auto _ : state) {
        manager.update(frame++, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kSequences * kStepsPerSequence);
}

void BM_TweenFrameChained(benchmark::State& state) { runFrames(state, false); }
void BM_TweenFrameParallel(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_TweenFrameChained)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFrameParallel)->Unit(benchmark::kMicrosecond);

}  // namespace
