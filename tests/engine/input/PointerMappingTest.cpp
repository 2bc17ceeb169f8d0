// Every pointer consumer reads a window position the same way: the game's mouse and
// finger input, the UI's buttons and scripted mouse input agree on which frame pixel
// a click is over, at any window size.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Ui.hpp"
#include "tests/engine/input/InputFixture.hpp"

namespace engine::testing {
namespace {

struct Size {
    int w, h;
};

class PointerMappingTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The renderer's frame decides the screen here, as in the game.
        device::setScreenSize(0, 0);
    }
    void TearDown() override {
        Renderer::get().shutdown();
        InputTest::TearDown();
    }
};

TEST_F(PointerMappingTest, MouseAndFingersLandOnTheSameFramePixelAtEveryWindowSize) {
    Renderer& r = Renderer::get();
    if (!r.init(RendererConfig{.backend = RenderBackend::Window, .vsync = false})) GTEST_SKIP() << "no video";
    const Size sizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {1920, 1200}, {1000, 800}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        SDL_SetWindowSize(r.sdlWindow(), size.w, size.h);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        r.handleEvent(resized);
        if (r.windowSize().x != static_cast<float>(size.w)) GTEST_SKIP() << "the video driver keeps its size";

        // A point a quarter in from the left and near the bottom of the picture.
        const Vec2 at{r.size().x * 0.25f, r.size().y * 0.8f};
        const Vec2 window = ui::frameToWindow(at);
        const Vec2 world = ui::frameToWorld(at);
        EXPECT_NEAR(ui::windowToFrame(window).x, at.x, 0.5f) << "the UI's buttons";
        EXPECT_NEAR(ui::windowToFrame(window).y, at.y, 0.5f);

        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(window.x + 0.5f);
        e.motion.y = static_cast<int>(window.y + 0.5f);
        input::handleEvent(e);
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(window.x + 0.5f);
        e.button.y = static_cast<int>(window.y + 0.5f);
        input::handleEvent(e);
        frame();
        EXPECT_NEAR(Input::mousePosition().x, world.x, 1.5f) << "the game's mouse";
        EXPECT_NEAR(Input::mousePosition().y, world.y, 1.5f);
        ASSERT_EQ(Input::touchCount(), 1) << "the mouse's finger";
        EXPECT_NEAR(Input::GetTouch(0).position.y, world.y, 1.5f);
        e.type = SDL_MOUSEBUTTONUP;
        input::handleEvent(e);

        e = {};
        e.type = SDL_FINGERDOWN;
        e.tfinger.touchId = 7;
        e.tfinger.x = window.x / static_cast<float>(size.w);
        e.tfinger.y = window.y / static_cast<float>(size.h);
        input::handleEvent(e);
        frame();
        bool found = false;
        for (const Touch& t : Input::touches())
            if (t.fingerId != kMouseFingerId && std::abs(t.position.x - world.x) < 1.5f &&
                std::abs(t.position.y - world.y) < 1.5f)
                found = true;
        EXPECT_TRUE(found) << "the finger";
        e.type = SDL_FINGERUP;
        input::handleEvent(e);
        frame();
        frame();
    }
}

}  // namespace
}  // namespace engine::testing
