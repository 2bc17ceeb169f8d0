// The software backend copies pictures into the frame and into targets itself. Whatever it
// draws must look like SDL's own uncut copy of the same pictures: every scene here is drawn
// both ways and the frames compared pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/render/Renderer.hpp"

using namespace engine;

namespace {

// Ramps under blocks, a see-through band and half-transparent stripes, like painted art: a part
// taken from the wrong place, at the wrong scale or blended the wrong way shows.
Image pattern(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool block = ((x / 7) + (y / 7)) % 2 == 0;
            uint8_t a = x % 23 < 4 ? 0 : (y % 17 < 5 ? 120 : 255);
            img.at(x, y) = Color8{uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(block ? 220 : 40), a};
        }
    return img;
}

struct Copy {
    const char* what;
    Rect dst;
    Rect uv = {0, 0, 1, 1};
    Color tint = Color::white();
    BlendMode blend = BlendMode::Alpha;
};

// Draws on a non-black ground so every blend has something to mix with.
void drawCopies(const Texture* picture, std::span<const Copy> copies) {
    Renderer& r = Renderer::get();
    r.fillRect({0, 0, r.targetSize().x, r.targetSize().y}, Color(0.2f, 0.45f, 0.6f, 1), BlendMode::Opaque);
    for (const Copy& c : copies) r.drawImage(picture, c.dst, c.uv, c.tint, c.blend);
    // A rotated copy takes SDL's triangles either way.
    r.drawQuad(picture, {Vec2{300, 200}, Vec2{380, 260}, Vec2{320, 340}, Vec2{240, 280}}, {0, 0, 1, 1},
               Color(1, 0.8f, 0.6f, 0.9f));
}

// Pixels further apart than `tolerance` in a channel. SDL's blitters differ a little between
// machines (SIMD or plain C rounding); a misplaced or mis-blended copy is far off.
int differing(const Image& a, const Image& b, int tolerance, std::string& first) {
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Color8 p = a.at(x, y), q = b.at(x, y);
            int d = std::max(
                {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            if (d <= tolerance) continue;
            if (count++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(p.r) + "," +
                        std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a) + " vs " +
                        std::to_string(q.r) + "," + std::to_string(q.g) + "," + std::to_string(q.b) + "," +
                        std::to_string(q.a);
        }
    return count;
}

class SoftwareCopyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Renderer::get().init(RendererConfig{})); }
    void TearDown() override {
        Renderer::get().setOwnCopies(true);
        Renderer::get().setClipToTarget(true);
        Renderer::get().shutdown();
    }
    // The same drawing by SDL alone and by ours. SDL's reference is uncut (it samples as a whole
    // copy does) and unclipped: SDL re-samples a copy that a clip cuts, ours keeps each copy in
    // place and only leaves out what the clip hides, so the reference is cut to the clip after.
    void expectSameAsSdl(const std::function<Image(std::optional<Rect>)>& draw, std::optional<Rect> clip = {},
                         bool uncut = true) {
        Renderer& r = Renderer::get();
        r.setOwnCopies(false);
        r.setClipToTarget(!uncut);
        Image sdl = draw(uncut ? std::nullopt : clip);
        r.setOwnCopies(true);
        r.setClipToTarget(true);
        Image own = draw(clip);
        ASSERT_EQ(sdl.pixels.size(), own.pixels.size());
        if (clip && uncut)
            for (int y = 0; y < sdl.height; ++y)
                for (int x = 0; x < sdl.width; ++x)
                    if (!clip->contains(Vec2{float(x) + 0.5f, float(y) + 0.5f}))
                        sdl.at(x, y) = Color8{0, 0, 0, 255};
        std::string first;
        EXPECT_EQ(differing(sdl, own, 3, first), 0) << "first at " << first;
    }
};

const Copy kCopies[] = {
    {"magnified inside", {40.6f, 30.3f, 260, 170}},
    {"shrunk inside", {700, 80, 29, 19}},
    {"across the left edge, shrunk", {-25.5f, 400, 41, 27}},
    {"across the top-right corner, tinted", {1150, -40, 230, 120}, {0, 0, 1, 1}, Color(0.5f, 0.8f, 1, 0.6f)},
    {"half transparent across the bottom", {500, 650, 300, 200}, {0, 0, 1, 1}, Color(1, 1, 1, 0.5f)},
    {"added over others",
     {60, 60, 200, 150},
     {0, 0, 1, 1},
     Color(0.7f, 0.4f, 0.2f, 0.8f),
     BlendMode::Additive},
    {"part of the picture", {900, 300, 200, 200}, {0.25f, 0.3f, 0.5f, 0.4f}},
    {"opaque copy", {820, 500, 90, 60}, {0, 0, 1, 1}, Color::white(), BlendMode::Opaque},
    {"a backdrop far larger than the frame",
     {-900.7f, -600.2f, 3100, 1900},
     {0, 0, 1, 1},
     Color(1, 1, 1, 0.35f)},
};

}  // namespace

TEST_F(SoftwareCopyTest, CopiesIntoTheFrameLookLikeSdls) {
    Renderer& r = Renderer::get();
    TexturePtr picture = r.createTexture(pattern(83, 54));
    auto frame = [&](std::optional<Rect> clip) {
        r.beginFrame();
        r.setClip(clip);
        drawCopies(picture.get(), kCopies);
        r.setClip(std::nullopt);
        return r.readPixels();
    };
    expectSameAsSdl(frame);
    // A clip (a camera's viewport) hides parts of the copies and moves none.
    expectSameAsSdl(frame, Rect{101, 77, 900, 520});
}

TEST_F(SoftwareCopyTest, CopiesIntoATargetAndOfATargetLookLikeSdls) {
    Renderer& r = Renderer::get();
    TexturePtr picture = r.createTexture(pattern(83, 54));
    TexturePtr target = r.createRenderTarget(640, 360);
    ASSERT_TRUE(target);
    expectSameAsSdl([&](std::optional<Rect>) {
        r.beginFrame();
        r.setRenderTarget(target);
        r.clear(Color::clear());
        drawCopies(picture.get(), kCopies);
        r.setRenderTarget(nullptr);
        r.fillRect({0, 0, 1280, 720}, Color(0.1f, 0.1f, 0.1f, 1));
        // Blown back up over the frame, and once more see-through and smaller.
        r.drawImage(target.get(), {0, 0, 1280, 720}, {0, 0, 1, 1}, Color::white(), BlendMode::Opaque);
        r.drawImage(target.get(), {200, 100, 320, 180}, {0, 0, 1, 1}, Color(1, 1, 1, 0.5f));
        return r.readPixels();
    });
}

TEST_F(SoftwareCopyTest, NearestFilteredPicturesKeepSdlsCopy) {
    Renderer& r = Renderer::get();
    TexturePtr picture = r.createTexture(pattern(83, 54));
    picture->setLinearFiltering(false);
    expectSameAsSdl(
        [&](std::optional<Rect>) {
            r.beginFrame();
            drawCopies(picture.get(), kCopies);
            return r.readPixels();
        },
        std::nullopt, false);
}
