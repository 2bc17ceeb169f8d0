#pragma once
// Shared set-up for the UI tests: an empty engine, a fresh UI system and, when
// a test draws, the software renderer at a small frame size.

#include "engine/core/Object.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Ui.hpp"
#include "support/EngineTest.hpp"

namespace engine::ui::test {

class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ui::reset();
    }
    void TearDown() override {
        // Tests that register the UI types also install its frame hook; later tests draw their own frames.
        Engine::removeHook("ui.canvases");
        EngineTest::TearDown();
        ui::reset();
        if (Renderer::get().isReady()) Renderer::get().shutdown();
    }

    void startRenderer(int width, int height) {
        RendererConfig config;
        config.width = width;
        config.height = height;
        ASSERT_TRUE(Renderer::get().init(config));
    }

    /// A root canvas; scale 0 scales with the screen, otherwise a constant pixel size.
    Canvas& makeCanvas(const std::string& name, int sortingOrder = 0, float constantScale = 0) {
        Object* o = Object::create(name, &scene());
        Canvas& c = o->AddComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        if (constantScale > 0) {
            c.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
            c.constantScaleFactor = constantScale;
        }
        return c;
    }

    /// An object with a centred rect under `parent` carrying a component T.
    template <class T>
    T& make(const std::string& name, Component& parent, Vec2 position, Vec2 size) {
        Object* o = Object::create(name, &scene(), &parent.transform());
        RectTransform& rt = o->AddComponent<RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o->AddComponent<T>();
    }

    /// Draws the canvases into a fresh black frame and reads it back.
    engine::Image drawFrame() {
        Renderer& r = Renderer::get();
        r.beginFrame();
        ui::drawCanvases();
        return r.readPixels();
    }
};

/// Pixels in a frame-space rectangle whose brightest channel passes `threshold`.
inline int litPixels(const engine::Image& img, Rect area, int threshold = 40) {
    int n = 0;
    for (int y = int(area.y); y < int(area.yMax()); ++y)
        for (int x = int(area.x); x < int(area.xMax()); ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            Color8 c = img.at(x, y);
            if (std::max({c.r, c.g, c.b}) > threshold) ++n;
        }
    return n;
}

}  // namespace engine::ui::test
