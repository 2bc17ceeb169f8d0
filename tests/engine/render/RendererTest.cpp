/*
 * Drives the Renderer singleton through whole frames and checks what readPixels gives back. Most
 * tests use a fixture that starts the default renderer and shuts it down again; those that need a
 * restart or another backend do both themselves. The usual order is init, beginFrame, draw, then
 * readPixels, with endFrame added where the end of the frame matters, as for screenshots. Window
 * mapping is checked on plain numbers, with no renderer running.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "tests/engine/render/RenderTestUtil.hpp"

using namespace engine;

namespace {

// The renderer is one shared instance, so each test gets a fresh start and no clip or target
// carries over. Textures are locals of the test bodies and are released before TearDown runs.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Renderer::get().init(RendererConfig{})); }
    void TearDown() override { Renderer::get().shutdown(); }
};

}  // namespace

TEST_F(RendererTest, SoftwareFrameIs1280x720AndStartsBlack) {
    Renderer& r = Renderer::get();
    EXPECT_EQ(r.width(), 1280);
    EXPECT_EQ(r.height(), 720);
    r.beginFrame();
    Image img = r.readPixels();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_EQ(img.at(640, 360), (Color8{0, 0, 0, 255}));
}

TEST_F(RendererTest, FillAndTintedImageLandWhereAsked) {
    Renderer& r = Renderer::get();
    r.beginFrame();
    // The rectangle is x, y, width, height: it covers x 10 to 40 and y 20 to 60, so x = 45 below
    // lies outside.
    r.fillRect({10, 20, 30, 40}, Color(1, 0, 0, 1));
    Image white(8, 8, Color8{255, 255, 255, 255});
    TexturePtr tex = r.createTexture(white);
    r.drawImage(tex.get(), {100, 100, 50, 50}, {0, 0, 1, 1}, Color(0, 1, 0, 0.5f));
    Image img = r.readPixels();
    EXPECT_PIXEL_NEAR(img, 15, 25, 255, 0, 0);
    EXPECT_PIXEL_NEAR(img, 45, 25, 0, 0, 0);      // just right of the rectangle
    EXPECT_PIXEL_NEAR(img, 125, 125, 0, 128, 0);  // green at half opacity over black
    // One pixel left of the image, whose left edge is at x = 100.
    EXPECT_PIXEL_NEAR(img, 99, 125, 0, 0, 0);
}

TEST_F(RendererTest, RotatedQuadAndGeometryDraw) {
    Renderer& r = Renderer::get();
    r.beginFrame();
    // A diamond: its centre is covered, the bounding box corners are not.
    r.drawQuad(nullptr, {Vec2{200, 100}, Vec2{300, 200}, Vec2{200, 300}, Vec2{100, 200}}, {0, 0, 1, 1},
               Color(0, 0, 1, 1));
    Image img = r.readPixels();
    EXPECT_PIXEL_NEAR(img, 200, 200, 0, 0, 255);
    // The diamond holds points whose x and y distances from (200, 200) add up to at most 100; here
    // they add up to 95 + 95 = 190.
    EXPECT_PIXEL_NEAR(img, 105, 105, 0, 0, 0);
}

TEST_F(RendererTest, FansDrawOnlyTheirTriangles) {
    // A diamond as a fan round its centre: neighbouring triangles meet at right angles on
    // axis-aligned legs (a radial fill turned by 45 degrees). The software rasteriser must
    // not take two of them for the rectangle around them and fill the box.
    Renderer& r = Renderer::get();
    TexturePtr white = r.createTexture(Image(8, 8, Color8{255, 255, 255, 255}));
    const Vec2 c{200, 200};
    // The first point is repeated at the end so that rim[i + 1] closes the last triangle.
    const Vec2 rim[5] = {{200, 120}, {280, 200}, {200, 280}, {120, 200}, {200, 120}};
    std::vector<Vertex> flat;
    // The centre is index 0 and the rim points follow as 1 to 4.
    std::vector<Vertex> shared{Vertex{c, Color::white(), {0.5f, 0.5f}}};
    std::vector<int> fan;
    for (int i = 0; i < 4; ++i) {
        // Maps the box from 120 to 280 onto texture coordinates 0 to 1, so the centre gets 0.5, as
        // written out by hand for the shared list.
        auto at = [&](Vec2 p) { return Vertex{p, Color::white(), {(p.x - 120) / 160, (p.y - 120) / 160}}; };
        flat.insert(flat.end(), {at(c), at(rim[i]), at(rim[i + 1])});
        shared.push_back(at(rim[i]));
        // Gives (0,1,2), (0,2,3), (0,3,4) and (0,4,1): the last triangle wraps to the first rim
        // point instead of using a fifth.
        fan.insert(fan.end(), {0, i + 1, i == 3 ? 1 : i + 2});
    }
    struct Case {
        const char* name;
        const Texture* texture;
        // A reference, so the vertex lists must outlive the cases. With no indices, the vertices
        // are taken three at a time in order.
        const std::vector<Vertex>& vertices;
        std::span<const int> indices;
    };
    const Case cases[] = {
        {"untextured, one vertex list", nullptr, flat, {}},
        {"textured, one vertex list", white.get(), flat, {}},
        {"untextured, indexed", nullptr, shared, fan},
        {"textured, indexed", white.get(), shared, fan},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        r.beginFrame();
        r.drawGeometry(k.texture, k.vertices, k.indices);
        Image img = r.readPixels();
        EXPECT_PIXEL_NEAR(img, 200, 200, 255, 255, 255);
        // Each corner point is 70 + 70 = 140 from the centre, beyond the diamond's 80 but inside
        // its bounding box, so it turns white if the box gets filled.
        for (Vec2 corner : {Vec2{130, 130}, Vec2{270, 130}, Vec2{270, 270}, Vec2{130, 270}})
            EXPECT_PIXEL_NEAR(img, int(corner.x), int(corner.y), 0, 0, 0);
    }
}

TEST_F(RendererTest, AdditiveBlendAddsLight) {
    Renderer& r = Renderer::get();
    r.beginFrame();
    r.fillRect({0, 0, 100, 100}, Color(0.4f, 0.2f, 0, 1));
    // The same colour added to itself: 0.4 + 0.4 = 0.8, or 204, and 0.2 + 0.2 = 0.4, or 102.
    r.fillRect({0, 0, 100, 100}, Color(0.4f, 0.2f, 0, 1), BlendMode::Additive);
    Image img = r.readPixels();
    EXPECT_PIXEL_NEAR(img, 50, 50, 204, 102, 0);
}

TEST_F(RendererTest, RenderTargetKeepsItsOwnPixels) {
    Renderer& r = Renderer::get();
    r.beginFrame();
    TexturePtr target = r.createRenderTarget(64, 32);
    // From here targetSize, clear and readPixels refer to the target, not the frame.
    r.setRenderTarget(target);
    EXPECT_EQ(r.targetSize(), Vec2(64, 32));
    r.clear(Color(1, 1, 0, 1));
    Image inside = r.readPixels();
    ASSERT_EQ(inside.width, 64);
    EXPECT_PIXEL_NEAR(inside, 10, 10, 255, 255, 0);
    // Drawing must go back to the frame before the target can serve as a picture in it.
    r.setRenderTarget(nullptr);
    r.drawImage(target.get(), {0, 0, 64, 32});
    Image frame = r.readPixels();
    EXPECT_PIXEL_NEAR(frame, 32, 16, 255, 255, 0);
    EXPECT_PIXEL_NEAR(frame, 100, 16, 0, 0, 0);
}

TEST_F(RendererTest, ClipRestrictsDrawing) {
    Renderer& r = Renderer::get();
    r.beginFrame();
    r.setClip(Rect{0, 0, 50, 50});
    r.fillRect({0, 0, 100, 100}, Color::white());
    // The clip holds until it is lifted.
    r.setClip(std::nullopt);
    Image img = r.readPixels();
    EXPECT_PIXEL_NEAR(img, 25, 25, 255, 255, 255);
    EXPECT_PIXEL_NEAR(img, 75, 75, 0, 0, 0);
}

TEST_F(RendererTest, ScreenshotsAreWrittenEveryNFrames) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("rb_shots_" + std::to_string(::getpid()));
    // Screenshots left by an earlier run could satisfy the exists checks below, or break the one
    // for frame 3.
    fs::remove_all(dir);
    Renderer& r = Renderer::get();
    r.setScreenshots(dir, 2);
    for (int i = 0; i < 5; ++i) {
        r.beginFrame();
        r.fillRect({0, 0, 10, 10}, Color::white());
        r.endFrame();
    }
    // Frames count from 1, so five frames at an interval of 2 write numbers 2 and 4, padded to six
    // digits.
    EXPECT_TRUE(fs::exists(dir / "frame_000002.png"));
    EXPECT_TRUE(fs::exists(dir / "frame_000004.png"));
    EXPECT_FALSE(fs::exists(dir / "frame_000003.png"));
    fs::remove_all(dir);
}

// A texture handle may outlive the renderer that made it. Shutdown clears its SDL texture, and a
// later init does not bring it back, so drawing it leaves the frame black.
TEST(RendererRestart, StaleTexturesAreHarmless) {
    Renderer& r = Renderer::get();
    ASSERT_TRUE(r.init(RendererConfig{}));
    TexturePtr tex = r.createTexture(Image(4, 4, Color8{255, 0, 0, 255}));
    ASSERT_NE(tex->sdl(), nullptr);
    r.shutdown();
    EXPECT_EQ(tex->sdl(), nullptr);
    ASSERT_TRUE(r.init(RendererConfig{}));
    r.beginFrame();
    r.drawImage(tex.get(), {0, 0, 10, 10});  // draws nothing, must not crash
    EXPECT_PIXEL_NEAR(r.readPixels(), 5, 5, 0, 0, 0);
    tex.reset();
    r.shutdown();
}

// Without a drawing backend the calls still have to work: textures exist and know their size,
// while reading pixels gives an empty image.
TEST(RendererNull, DrawsNothingAndReadsEmpty) {
    Renderer& r = Renderer::get();
    ASSERT_TRUE(r.init(RendererConfig{.backend = RenderBackend::Null}));
    EXPECT_FALSE(r.drawsPixels());
    r.beginFrame();
    r.fillRect({0, 0, 10, 10}, Color::white());
    TexturePtr tex = r.createTexture(Image(4, 4));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 4);
    EXPECT_TRUE(r.readPixels().empty());
    r.endFrame();
    r.shutdown();
}

// The frame is scaled by the smaller of the two drawable-to-frame ratios and centred. For 1280x720
// on 1920x1200 that is min(1.5, 1.667) = 1.5, so the picture is 1080 high with bars of 60, and
// window point (0, 60) is frame point (0, 0).
TEST(RendererWindow, WindowPointsMapIntoTheLetterboxedFrameAndBack) {
    struct Case {
        const char* name;
        // The window is measured in points and the drawable in pixels. They differ on HiDPI
        // screens: 960 points over 1920 pixels doubles a point before the frame's scale applies.
        Vec2 window, drawable, frame;
        Vec2 point, expected;
    };
    const Case cases[] = {
        {"frame-sized window", {1280, 720}, {1280, 720}, {1280, 720}, {640, 360}, {640, 360}},
        {"1600x900 window, 1280x720 frame", {1600, 900}, {1600, 900}, {1280, 720}, {1600, 900}, {1280, 720}},
        {"fullscreen 1920x1080", {1920, 1080}, {1920, 1080}, {1920, 1080}, {480, 810}, {480, 810}},
        {"fullscreen 1920x1080, 1280x720 frame",
         {1920, 1080},
         {1920, 1080},
         {1280, 720},
         {960, 540},
         {640, 360}},
        {"16:10 screen, bars above and below", {1920, 1200}, {1920, 1200}, {1280, 720}, {0, 60}, {0, 0}},
        {"4:3 window, bars left and right", {1440, 1080}, {1440, 1080}, {1920, 1080}, {720, 540}, {960, 540}},
        {"HiDPI: two pixels a point", {960, 540}, {1920, 1080}, {1920, 1080}, {480, 270}, {960, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 f = windowPointToFrame(c.point, c.window, c.drawable, c.frame);
        EXPECT_NEAR(f.x, c.expected.x, 0.01f);
        EXPECT_NEAR(f.y, c.expected.y, 0.01f);
        // Starts from the computed point, so this checks that the two functions undo each other.
        Vec2 back = framePointToWindow(f, c.window, c.drawable, c.frame);
        EXPECT_NEAR(back.x, c.point.x, 0.01f);
        EXPECT_NEAR(back.y, c.point.y, 0.01f);
    }
}

TEST(RendererWindow, OpensLetterboxesAndTogglesFullscreen) {
    Renderer& r = Renderer::get();
    // The dummy video driver gives a window with a software renderer: enough to run the window path.
    if (!r.init(RendererConfig{.backend = RenderBackend::Window, .vsync = false})) GTEST_SKIP() << "no video";
    // Cross-multiplied, so the ratio is compared exactly in whole numbers.
    EXPECT_EQ(r.width() * 9, r.height() * 16) << "the frame keeps 16:9";
    r.beginFrame();
    r.fillRect({0, 0, 10, 10}, Color::white());
    EXPECT_PIXEL_NEAR(r.readPixels(), 5, 5, 255, 255, 255);
    r.endFrame();
    Vec2 centre = r.windowToFrame({640, 360});
    EXPECT_NEAR(centre.x, r.width() / 2.0f, 2);

    // The key events are built by hand and passed straight to the renderer, so no SDL event queue
    // is involved.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    r.handleEvent(e);
    EXPECT_TRUE(r.isFullscreen());
    // The same event is reused with Alt+Return, which toggles fullscreen back off.
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    r.handleEvent(e);
    EXPECT_FALSE(r.isFullscreen());
    r.setFramePacing(30, false);
    r.paceFrame();
    r.shutdown();
}

// Opaque pictures at full colour are copied rather than blended, and see-through draws are left
// out: neither may change a pixel of what the blend would have given.
TEST_F(RendererTest, OpaqueCopiesAndInvisibleDrawsLookLikeTheBlend) {
    Renderer& r = Renderer::get();
    Image ramp(48, 32);
    for (int y = 0; y < ramp.height; ++y)
        for (int x = 0; x < ramp.width; ++x)
            ramp.at(x, y) = Color8{uint8_t(x * 5), uint8_t(y * 7), uint8_t((x * y) % 256), 255};
    Image almost = ramp;
    // Changing one alpha value makes the whole texture count as not opaque, while the rest of the
    // picture stays identical, so the two drawing paths can be compared.
    almost.at(47, 31).a = 254;  // one pixel short of opaque: this one takes the blend
    TexturePtr opaque = r.createTexture(ramp), blended = r.createTexture(almost);
    ASSERT_TRUE(opaque->opaque());
    ASSERT_FALSE(blended->opaque());
    // Magnified, shrunk and straddling the frame's edges, drawn once from each picture.
    const Rect places[] = {
        {20.3f, 40.6f, 300, 200}, {400, 40, 30, 20}, {-60, 500, 250, 300}, {1100, -30, 400, 90}};
    // Both pictures go through the same calls over the same ground, so a difference can only come
    // from the picture.
    auto draw = [&](const Texture* picture) {
        r.beginFrame();
        r.fillRect({0, 0, 1280, 720}, Color(0.2f, 0.5f, 0.7f, 1));
        for (const Rect& p : places) r.drawImage(picture, p, {0, 0, 1, 1});
        return r.readPixels();
    };
    Image a = draw(opaque.get()), b = draw(blended.get());
    int differing = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            // The bottom-right corners are where the one translucent pixel shows.
            bool corner = false;
            // An eighth of the width is 6 of the 48 source pixels, well clear of the single
            // translucent one even after filtering. For the place 300 wide, it skips the last 37.5
            // pixels plus a margin of 2.
            for (const Rect& p : places)
                corner = corner || (float(x) > p.xMax() - p.width / 8 - 2 && float(x) < p.xMax() + 2 &&
                                    float(y) > p.yMax() - p.height / 8 - 2 && float(y) < p.yMax() + 2);
            Color8 pa = a.at(x, y), pb = b.at(x, y);
            // Only colour is compared, and exactly: no tolerance, since the copy must equal the
            // blend.
            if (!corner && (pa.r != pb.r || pa.g != pb.g || pa.b != pb.b)) ++differing;
        }
    EXPECT_EQ(differing, 0);

    struct Invisible {
        const char* name;
        BlendMode blend;
        // Whether the draw should alter the ground despite its tint having alpha 0.
        bool changes;
    };
    const Invisible cases[] = {
        {"blended at no alpha", BlendMode::Alpha, false},
        {"added at no alpha", BlendMode::Additive, false},
        {"multiplied: alpha plays no part", BlendMode::Multiply, true},
    };
    for (const Invisible& c : cases) {
        SCOPED_TRACE(c.name);
        r.beginFrame();
        r.fillRect({0, 0, 100, 100}, Color(0.8f, 0.6f, 0.4f, 1));
        // A grey tint makes multiplying darken the ground, so leaving this draw out by its alpha
        // alone would show.
        r.drawImage(opaque.get(), {0, 0, 100, 100}, {0, 0, 1, 1}, Color(0.5f, 0.5f, 0.5f, 0), c.blend);
        Color8 p = r.readPixels().at(50, 50);
        // 204, 153 and 102 are the ground's 0.8, 0.6 and 0.4 times 255; the test compares "has
        // changed" with what the case expects.
        EXPECT_EQ(p.r != 204 || p.g != 153 || p.b != 102, c.changes)
            << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}
