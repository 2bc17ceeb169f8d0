// Software rendering at 1280×720: the world layer (sprites with material
// effects through a camera, with and without post effects).

#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"

using namespace engine;

namespace {

// 500 sprites over the screen, one in five of each kind: plain, dissolving,
// glowing, opening petals, purifying with a swimming wave; a third rotated.
struct SpriteField {
    PostProcessVolume* volume = nullptr;

    explicit SpriteField(int count) {
        Engine::reset();
        Renderer::get().init(RendererConfig{});
        SceneManager::CreateScene("Bench");
        Object* cam = Object::create("Main Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>().orthographicSize = 3.6f;
        volume = &Object::create("Volume")->AddComponent<PostProcessVolume>();
        auto square = Sprite::load("sprites/test/quadrants.svg", SpriteOptions{.pixelHeight = 64});
        auto petal = Sprite::load("sprites/test/petal.svg", SpriteOptions{.pixelHeight = 64});
        for (int i = 0; i < count; ++i) {
            Object* o = Object::create("s" + std::to_string(i));
            float x = float(i % 25) / 25.0f * 12.8f - 6.4f + 0.25f,
                  y = float(i / 25) / 20.0f * 7.2f - 3.6f + 0.2f;
            o->transform().setPosition(Vec3{x, y, float(i % 7)});
            if (i % 3 == 0) o->transform().setLocalRotation(float(i * 13 % 360));
            o->transform().setLocalScale(Vec3{0.6f, 0.6f, 1});
            auto& r = o->AddComponent<SpriteRenderer>();
            r.sprite = i % 5 == 3 ? petal : square;
            r.color = Color(1, 1, 1, 0.9f);
            switch (i % 5) {
                case 0:
                    break;
                case 1:
                    r.material().setFloat("_FX", float(i % 32) / 32.0f);
                    break;
                case 2:
                    r.material().setFloat("_HDR", 6);
                    r.material().setColor("_ColorHDR", Color(1, 0.8f, 0.3f, 1));
                    break;
                case 3:
                    r.material().setFloat("_FX_open", float(i % 3));
                    break;
                case 4:
                    r.material().setFloat("_FX_purification", 0.5f);
                    r.material().setFloat("_speed", 5);
                    break;
            }
        }
    }
    ~SpriteField() {
        Engine::reset();
        Sprite::clearCache();
        Renderer::get().shutdown();
    }
};

void BM_World500SpritesWithMaterials(benchmark::State& state) {
    SpriteField field(500);
    for (auto _ : state) {
        Renderer::get().beginFrame();
        renderCameras();
        Renderer::get().endFrame();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_World500SpritesWithMaterials)->Unit(benchmark::kMillisecond);

void BM_World500SpritesBlurAndExposure(benchmark::State& state) {
    SpriteField field(500);
    field.volume->depthOfField.active = true;
    field.volume->depthOfField.focusDistance = 1.2f;
    field.volume->colorAdjustments.postExposure = 0.5f;
    for (auto _ : state) {
        Renderer::get().beginFrame();
        renderCameras();
        Renderer::get().endFrame();
    }
}
BENCHMARK(BM_World500SpritesBlurAndExposure)->Unit(benchmark::kMillisecond);

}  // namespace
