// Cutting copies down to the visible part must not change what the frame shows: every frame
// here is drawn twice, cut and uncut, and the two pictures compared pixel by pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/engine/render/RenderFixture.hpp"

using namespace engine;

namespace {

// Smooth ramps under large blocks and a see-through band, like painted art: a part copied from
// the wrong place, at the wrong scale or left out shows up as a block in the wrong spot.
std::shared_ptr<Sprite> patternSprite(int w, int h, float ppu) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool block = ((x / 12) + (y / 12)) % 2 == 0;
            img.at(x, y) = Color8{uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(block ? 220 : 40),
                                  uint8_t(x % 40 < 8 ? 120 : 255)};
        }
    return Sprite::fromImage(std::move(img), ppu);
}

// Pixels of `after` outside the range of colours `before` has within `reach` pixels (give or
// take `tolerance` per channel). The cut copy is resampled from whole source pixels placed at
// whole frame pixels, so a filtered edge may sit a fraction of a pixel, or a pixel, from where
// the uncut copy put it; a wrong source part, a wrong scale or a missing strip does not fit.
int unmatchedPixels(const Image& before, const Image& after, int reach, int tolerance) {
    int unmatched = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
            for (int by = std::max(0, y - reach); by <= std::min(before.height - 1, y + reach); ++by)
                for (int bx = std::max(0, x - reach); bx <= std::min(before.width - 1, x + reach); ++bx) {
                    Color8 c = before.at(bx, by);
                    int v[3] = {c.r, c.g, c.b};
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = std::min(lo[k], v[k]);
                        hi[k] = std::max(hi[k], v[k]);
                    }
                }
            Color8 c = after.at(x, y);
            int v[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k)
                if (v[k] < lo[k] - tolerance || v[k] > hi[k] + tolerance) {
                    ++unmatched;
                    break;
                }
        }
    return unmatched;
}

class ClippedDrawTest : public engine::test::RenderFixture {
protected:
    void TearDown() override {
        Renderer::get().setClipToTarget(true);
        RenderFixture::TearDown();
    }
    SpriteRenderer& place(const std::shared_ptr<Sprite>& sprite, Vec2 position, float rotation = 0,
                          float scale = 1) {
        Object* o = Object::create("s");
        o->transform().setPosition(Vec3{position, 1});
        o->transform().setLocalRotation(rotation);
        o->transform().setLocalScale(Vec3{scale, scale, 1});
        auto& r = o->AddComponent<SpriteRenderer>();
        r.sprite = sprite;
        return r;
    }
    void expectSameCutAndUncut(const char* what) {
        Renderer::get().setClipToTarget(false);
        Image before = renderFrame();
        Renderer::get().setClipToTarget(true);
        Image after = renderFrame();
        ASSERT_EQ(before.pixels.size(), after.pixels.size());
        EXPECT_EQ(unmatchedPixels(before, after, 2, 8), 0) << what;
        EXPECT_EQ(unmatchedPixels(after, before, 2, 8), 0) << what;
    }
};

}  // namespace

TEST_F(ClippedDrawTest, SpritesStraddlingTheEdgesLookTheSame) {
    // A backdrop far larger than the frame, scaled up by a non-integer factor, as the levels have.
    auto backdrop = patternSprite(345, 102, 100.0f / 3.75f);
    place(backdrop, {3.3f, -0.7f});
    auto small = patternSprite(90, 60, 100);
    place(small, {-6.4f, 0.3f});                // left edge
    place(small, {6.35f, -1.1f});               // right edge
    place(small, {1.2f, 3.55f}, 0, 1.7f);       // top edge, scaled
    place(small, {-2.0f, -3.62f}, 0, 0.43f);    // bottom edge, scaled down
    place(small, {6.3f, 3.5f}, 0, 2.5f);        // a corner
    place(small, {-6.2f, -3.4f}, 33.0f, 1.4f);  // rotated across a corner
    expectSameCutAndUncut("full viewport");

    // A camera showing part of the frame clips its own drawing too.
    camera->rect = Rect{0.1f, 0.2f, 0.55f, 0.6f};
    expectSameCutAndUncut("partial viewport");
}

TEST_F(ClippedDrawTest, AnythingOutsideTheFrameDrawsNothing) {
    auto small = patternSprite(90, 60, 100);
    place(small, {-9.0f, 0});
    place(small, {0, 6.0f}, 0, 3.0f);
    Image frame = renderFrame();
    for (const Color8& p : frame.pixels) ASSERT_EQ(p, (Color8{0, 0, 0, 255}));
}
