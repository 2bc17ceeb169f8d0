// Cost of drawing a full screen canvas at 1280x720 on the software renderer:
// 100 images (flat, sprite and radial-filled) and 40 texts (Chinese and Latin,
// glyphs cached after the first frame).
//   CanvasFrame: layout, tint pass and drawing of the whole canvas.
//   CanvasFrameFading: the same while every text's alpha changes each frame.
//   TextLayout: laying out one wrapped two-line subtitle with a colour tag.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Ui.hpp"

namespace {

using namespace engine;

// Kept at a count where the derived values stay in range: the last image, i = 99, gets a red of
// 0.2 + 0.008 * 99 = 0.992, and the last filled one, i = 98, a fill of 0.98.
constexpr int kImages = 100;
constexpr int kTexts = 40;

// Sets up global engine state, so only one may be alive at a time. The pointers in texts refer to
// components of the scene and are dead once the destructor has reset the engine.
struct CanvasScene {
    std::vector<ui::Text*> texts;

    CanvasScene() {
        // Both canvas benchmarks run in one process, so each scene starts by clearing what the one
        // before it left.
        Engine::reset();
        ui::reset();
        RendererConfig config;
        config.width = 1280;
        config.height = 720;
        Renderer::get().init(config);
        Scene* scene = SceneManager::CreateScene("Bench");
        Object* root = Object::create("Canvas", scene);
        root->AddComponent<ui::Canvas>();
        engine::Image pixels(64, 64, Color8{200, 220, 255, 255});
        auto sprite = Sprite::fromImage(pixels);
        for (int i = 0; i < kImages; ++i) {
            Object* o = Object::create("image" + std::to_string(i), scene, &root->transform());
            auto& rt = o->AddComponent<ui::RectTransform>();
            // Ten images to a row, from (-810, -450) for i = 0 to (810, 450) for i = 99. The steps
            // of 180 and 100 exceed the 160 by 90 size, so neighbours never overlap. The row needs
            // the integer division i / 10 to happen before the cast.
            rt.anchoredPosition = {static_cast<float>(i % 10) * 180 - 810,
                                   static_cast<float>(i / 10) * 100 - 450};
            rt.sizeDelta = {160, 90};
            auto& img = o->AddComponent<ui::Image>();
            img.color = Color(0.2f + 0.008f * i, 0.5f, 0.8f, 0.8f);
            // Remainder 0 keeps a flat colour, 1 gets the sprite and 2 the filled sprite: 34, 33
            // and 33 images.
            if (i % 3 == 1) img.sprite = sprite;
            if (i % 3 == 2) {
                img.sprite = sprite;
                img.type = ui::ImageType::Filled;
                img.fillAmount = 0.01f * i;
            }
        }
        for (int i = 0; i < kTexts; ++i) {
            Object* o = Object::create("text" + std::to_string(i), scene, &root->transform());
            auto& rt = o->AddComponent<ui::RectTransform>();
            rt.anchoredPosition = {static_cast<float>(i % 4) * 460 - 690,
                                   static_cast<float>(i / 4) * 100 - 450};
            rt.sizeDelta = {440, 90};
            auto& text = o->AddComponent<ui::Text>();
            text.fontSize = 32;
            // Even indices get the Latin line and odd ones the Chinese, 20 of each, and both carry
            // a colour tag so that tag handling is part of the measured cost.
            text.text = i % 2 ? "红鱼可以开启红花，按下  <color=#00000000>$</color>  键"
                              : "Bring the <color=#FF4040FF>red</color> fish to the red flower";
            texts.push_back(&text);
        }
    }
    // Takes things down in the reverse order of the constructor: the objects go while the renderer
    // they were made under still exists.
    ~CanvasScene() {
        Engine::reset();
        Renderer::get().shutdown();
    }

    void frame() {
        Renderer::get().beginFrame();
        ui::drawCanvases();
    }
};

// The scene is built outside the timed loop, so only layout and drawing count.
void CanvasFrame(benchmark::State& state) {
    CanvasScene scene;
    scene.frame();  // rasterises and caches the glyphs
    for (auto _ : state) scene.frame();
}
BENCHMARK(CanvasFrame)->Unit(benchmark::kMillisecond);

void CanvasFrameFading(benchmark::State& state) {
    CanvasScene scene;
    scene.frame();
    int n = 0;
    for (auto _ : state) {
        // Steps through ten values, 0.5 for n = 0, 0.65 for n = 3 and 0.95 for n = 9, so two
        // frames in a row never share an alpha.
        float alpha = 0.5f + 0.5f * static_cast<float>(n++ % 10) / 10;
        for (ui::Text* t : scene.texts) t->color.a = alpha;
        scene.frame();
    }
}
BENCHMARK(CanvasFrameFading)->Unit(benchmark::kMillisecond);

// Needs no scene or renderer. Font, settings and string are made before the loop, which leaves the
// layout call as the timed work.
void TextLayout(benchmark::State& state) {
    auto font = fonts::defaultFont();
    TextSettings settings;
    settings.fontSize = 36;
    settings.alignment = TextAnchor::MiddleCenter;
    const std::string text =
        "黄鱼可以开启黄花，按下  <color=#00000000>$</color>  键，然后跟着光点游到下一朵花的旁边";
    for (auto _ : state) {
        auto layout = layoutText(text, *font, settings, {-400, -60, 800, 120});
        // The layout is otherwise unused; this keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(layout.chars.data());
    }
}
BENCHMARK(TextLayout);

}  // namespace
