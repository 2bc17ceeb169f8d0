// Animator cost per frame: 1,000 flowers, each an animator whose clip keys a
// child's position, colour, material float, sprite and active flag, with one
// in three switched to the blossom state part-way.

#include <benchmark/benchmark.h>

#include "engine/anim/Animator.hpp"
#include "engine/anim/Register.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Register.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace {

using namespace engine;

std::vector<Animator*> makeFlowers(int count) {
    Engine::reset();
    log::setEchoLevel(LogLevel::Error);
    assets().setRoot(RB_SOURCE_ASSETS);
    installDataLayer();
    registerRenderTypes();
    registerAnimTypes();
    Scene* scene = SceneManager::CreateScene("Bench");
    auto controller = assets().load<AnimatorController>("anim/test/flower.controller.json");
    std::vector<Animator*> out;
    for (int i = 0; i < count; ++i) {
        Object* root = Object::create("Flower", scene);
        auto& a = root->AddComponent<Animator>();
        a.controller = controller;
        // Events call methods nobody has: keep the warning path out of the loop.
        a.addEventListener([](const AnimationEvent&) {});
        Object* petals = Object::create("Petals", scene, &root->transform());
        Object::create("Left", scene, &petals->transform())->AddComponent<SpriteRenderer>();
        Object::create("Bud", scene, &root->transform());
        if (i % 3 == 0) a.SetBool("isBlossom", true);
        out.push_back(&a);
    }
    return out;
}

void BM_AnimatorPass(benchmark::State& state) {
    auto flowers = makeFlowers(static_cast<int>(state.range(0)));
    Time::deltaTime = Time::unscaledDeltaTime = 1.0f / 30.0f;
    int frame = 0;
    for (auto _ : state) {
        Animator::updateAll();
        // Replay the blossom now and then so the pass keeps seeing transitions and events.
        if (++frame % 60 == 0)
            for (size_t i = 0; i < flowers.size(); i += 3) flowers[i]->Play("Blossom");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::reset();
}
BENCHMARK(BM_AnimatorPass)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithAnimators(benchmark::State& state) {
    makeFlowers(1000);
    for (auto _ : state) Engine::frame(1.0f / 30.0f);
    Engine::reset();
}
BENCHMARK(BM_FrameWithAnimators)->Unit(benchmark::kMicrosecond);

}  // namespace
