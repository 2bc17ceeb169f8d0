// A window whose renderer rasterises on the processor is drawn by the engine straight into the
// window's pixels: the frames must be the ones a headless run draws, letterboxed into the window.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/render/Renderer.hpp"
#include "tests/engine/render/RenderTestUtil.hpp"

using namespace engine;

namespace {

// A little of every drawing path: flat fills, a scaled tinted picture, a target drawn back,
// a rotated quad and added light.
Image drawSample(Renderer& r) {
    // The renderer must be initialised. The frame is left open after the read, so a caller that
    // wants it shown calls endFrame.
    r.beginFrame();
    r.fillRect({10, 20, 300, 200}, Color(0.8f, 0.2f, 0.1f, 1));
    // The ramp gives each pixel its own mix of colour and opacity. The largest values, 39 × 6 =
    // 234, 29 × 8 = 232 and 100 + 39 × 3 = 217, fit in a byte; x × y reaches 1131 and is wrapped.
    Image ramp(40, 30);
    for (int y = 0; y < ramp.height; ++y)
        for (int x = 0; x < ramp.width; ++x)
            ramp.at(x, y) =
                Color8{uint8_t(x * 6), uint8_t(y * 8), uint8_t(x * y % 256), uint8_t(100 + x * 3)};
    TexturePtr picture = r.createTexture(ramp);
    // 40×30 stretched to 333×251 is no whole multiple, so source pixels don't line up with frame
    // pixels and differences in sampling would show.
    r.drawImage(picture.get(), {200, 100, 333, 251}, {0, 0, 1, 1}, Color(1, 0.9f, 0.7f, 0.8f));
    TexturePtr target = r.createRenderTarget(64, 48);
    r.setRenderTarget(target);
    r.clear(Color(0, 0.5f, 1, 0.5f));
    r.drawImage(picture.get(), {8, 8, 40, 30});
    // Back to the frame before the target is used as a picture, since it is drawn into the frame
    // next.
    r.setRenderTarget(nullptr);
    r.drawImage(target.get(), {700, 300, 256, 192});
    r.drawQuad(nullptr, {Vec2{900, 100}, Vec2{1000, 200}, Vec2{900, 300}, Vec2{800, 200}}, {0, 0, 1, 1},
               Color(0.2f, 0.9f, 0.3f, 1));
    r.fillRect({600, 500, 400, 150}, Color(0.3f, 0.3f, 0.6f, 1), BlendMode::Additive);
    return r.readPixels();
}

Color8 windowPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    // Rows are pitch bytes apart, which may be more than width × 4. The read takes 4 bytes a
    // pixel, so the surface must be 32-bit and the point inside the window.
    uint32_t p = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                    size_t(y) * size_t(s->pitch) + size_t(x) * 4);
    uint8_t r = 0, g = 0, b = 0;
    // SDL unpacks the channels by the surface's own format, so their order doesn't matter. Opacity
    // is set to 255 to compare with opaque colours.
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b, 255};
}

}  // namespace

TEST(RendererWindowPixels, OnlyProcessorRasterisersCountAsSoftware) {
    struct Case {
        const char* name;
        bool software;
    };
    // One graphics card's name also contains "LLVM", so that word alone must not count as
    // software, while "llvmpipe" must. "Software Rasterizer" shows that capitals count as well.
    const Case cases[] = {
        {"software", true},
        {"opengl, llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2, llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengl, softpipe", true},
        {"opengl, Software Rasterizer", true},
        {"opengl, Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl, AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"opengles2", false},
        {"direct3d11", false},
        {"metal", false},
    };
    for (const Case& c : cases) EXPECT_EQ(drawsOnTheProcessor(c.name), c.software) << c.name;
}

TEST(RendererWindowPixels, FramesMatchTheHeadlessOnesAndFillTheWindow) {
    Renderer& r = Renderer::get();
    ASSERT_TRUE(r.init(RendererConfig{}));
    Image headless = drawSample(r);
    // Both runs share one renderer, so the headless one is shut down before the window one starts.
    r.shutdown();

    if (!r.init(RendererConfig{.backend = RenderBackend::Window, .vsync = false, .ownWindowDrawing = true}))
        GTEST_SKIP() << "no video";
    if (!r.drawsIntoWindowPixels()) {
        // GTEST_SKIP leaves the test at once, so the renderer is shut down by hand before it.
        r.shutdown();
        GTEST_SKIP() << "the video driver gives no window pixels";
    }
    // At this size frame and window match one to one, so the same coordinates can be read in both
    // further down.
    ASSERT_EQ(r.width(), 1280);
    ASSERT_EQ(r.height(), 720);
    Image window = drawSample(r);
    // The frame reaches the window here, so windowPixel is called only after this.
    r.endFrame();
    ASSERT_EQ(window.width, headless.width);
    ASSERT_EQ(window.height, headless.height);
    int differing = 0;
    for (size_t i = 0; i < window.pixels.size(); ++i)
        differing += window.pixels[i] == headless.pixels[i] ? 0 : 1;
    EXPECT_EQ(differing, 0) << "pixels unlike the headless frame";
    // What the window shows is that frame.
    for (auto [x, y] : {std::pair{15, 25}, {300, 200}, {900, 200}, {800, 550}, {1279, 719}}) {
        // The points fall in the flat fill, the scaled picture, the turned quad, the added light
        // and the frame's last pixel.
        Color8 shown = windowPixel(r.sdlWindow(), x, y), drawn = window.at(x, y);
        EXPECT_EQ((Color8{shown.r, shown.g, shown.b, 255}), (Color8{drawn.r, drawn.g, drawn.b, 255}))
            << x << "," << y;
    }

    // A taller window: the frame keeps 16:9 between black bars, and points still map into it.
    SDL_SetWindowSize(r.sdlWindow(), 1000, 800);
    // The event is handed over directly instead of waiting for SDL's queue to deliver it.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    r.handleEvent(resized);
    // The window system may refuse the size, so the checks run only when the window really is 1000
    // wide.
    if (r.windowSize().x == 1000) {
        EXPECT_EQ(r.width(), 1000);
        // 1000 × 9 / 16 = 562.5, rounded down.
        EXPECT_EQ(r.height(), 562);
        r.beginFrame();
        r.fillRect({0, 0, 1000, 562}, Color::white());
        r.endFrame();
        // (800 - 562) / 2 = 119: the frame fills rows 119 to 680, and rows 118 and 681 are the
        // first black ones above and below it.
        int top = (800 - 562) / 2;
        EXPECT_EQ(windowPixel(r.sdlWindow(), 500, top - 1), (Color8{0, 0, 0, 255}));
        EXPECT_EQ(windowPixel(r.sdlWindow(), 500, top), (Color8{255, 255, 255, 255}));
        EXPECT_EQ(windowPixel(r.sdlWindow(), 500, top + 561), (Color8{255, 255, 255, 255}));
        EXPECT_EQ(windowPixel(r.sdlWindow(), 500, top + 562), (Color8{0, 0, 0, 255}));
        Vec2 corner = r.windowToFrame({0, float(top)});
        EXPECT_NEAR(corner.x, 0, 0.5f);
        EXPECT_NEAR(corner.y, 0, 0.5f);
    }
    r.shutdown();
}

// Turned pictures are filtered there, as OpenGL draws them, and the two triangles of a quad
// cover every pixel once: a see-through quad has no seam along its diagonal and no holes.
TEST(RendererWindowPixels, TurnedPicturesAreFilteredWithoutSeams) {
    Renderer& r = Renderer::get();
    if (!r.init(RendererConfig{.backend = RenderBackend::Window, .vsync = false, .ownWindowDrawing = true}))
        GTEST_SKIP() << "no video";
    if (!r.drawsIntoWindowPixels()) {
        r.shutdown();
        GTEST_SKIP() << "the video driver gives no window pixels";
    }
    // A square standing on its tip, its corners half away from the centre, listed from the top by
    // way of right, bottom and left.
    auto turned = [](Vec2 c, float half) {
        return std::array<Vec2, 4>{Vec2{c.x, c.y - half}, Vec2{c.x + half, c.y}, Vec2{c.x, c.y + half},
                                   Vec2{c.x - half, c.y}};
    };
    r.beginFrame();
    Image checker(2, 2);
    checker.at(0, 0) = checker.at(1, 1) = Color8{255, 255, 255, 255};
    checker.at(1, 0) = checker.at(0, 1) = Color8{0, 0, 255, 255};
    TexturePtr board = r.createTexture(checker);
    r.drawQuad(board.get(), turned({300, 300}, 200));
    TexturePtr glass = r.createTexture(Image(4, 4, Color8{255, 255, 255, 255}));
    r.drawQuad(glass.get(), turned({800, 300}, 150), {0, 0, 1, 1}, Color(1, 1, 1, 0.5f));
    Image frame = r.readPixels();

    int between = 0;  // neither white nor blue: filtered
    // Row 300 crosses the board from x 100 to 500. White has red 255 and blue has red 0, so a
    // value in between can only come from mixing the two.
    for (int x = 200; x < 400; ++x) {
        Color8 c = frame.at(x, 300);
        between += (c.r > 20 && c.r < 235) ? 1 : 0;
    }
    EXPECT_GT(between, 50) << "the turned checker board is not filtered";
    // Every pixel well inside the see-through quad is blended exactly once.
    Color8 inside = frame.at(800, 300);
    // Half-opaque white over black is 127.5. A pixel covered twice would be near 191 and a hole
    // would be 0.
    EXPECT_NEAR(inside.r, 128, 2);
    // Walks a diamond reaching 100 px from the centre, inside the quad's 150, so smoothed edges
    // stay out: one pixel at y 200, x 700..900 at y 300. The assertion stops at the first odd
    // pixel.
    for (int y = 200; y <= 400; ++y)
        for (int x = 800 - (100 - std::abs(y - 300)); x <= 800 + (100 - std::abs(y - 300)); ++x)
            ASSERT_EQ(frame.at(x, y), inside) << x << "," << y;
    r.endFrame();
    r.shutdown();
}

TEST(RendererWindowPixels, AskedNotToTheWindowKeepsItsRenderer) {
    Renderer& r = Renderer::get();
    if (!r.init(RendererConfig{.backend = RenderBackend::Window, .vsync = false, .ownWindowDrawing = false}))
        GTEST_SKIP() << "no video";
    // With own drawing declined the window still opens, and the frame must still be readable.
    EXPECT_FALSE(r.drawsIntoWindowPixels());
    r.beginFrame();
    r.fillRect({0, 0, 10, 10}, Color::white());
    EXPECT_PIXEL_NEAR(r.readPixels(), 5, 5, 255, 255, 255);
    r.endFrame();
    r.shutdown();
}
