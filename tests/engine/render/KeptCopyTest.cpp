// Pictures drawn at the same size frame after frame are kept already filtered to that size.
// Drawing from the kept copy must give exactly the pixels the filtered copy gives, wherever
// the copy lands, however it is tinted, blended or cut.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/render/ScaledBlit.hpp"

using namespace engine;

namespace {

// Soft edges, clear corners and half-transparent runs, like painted art.
std::vector<uint32_t> picture(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = (x + y) % 11 < 3 ? 0u : (x * 7 + y) % 5 == 0 ? 90u : 255u;
            if (x < w / 6 || y > h - h / 7) a = 0;  // clear margins, for the row spans
            px[size_t(y) * size_t(w) + size_t(x)] = (a << 24) | (rng() & 0xffffffu);
        }
    return px;
}

}  // namespace

TEST(KeptCopy, DrawsExactlyWhatFilteringGives) {
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const ScaledBlit::Op ops[] = {ScaledBlit::Op::Blend, ScaledBlit::Op::Add, ScaledBlit::Op::Copy};
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int sw = pick(8, 90), sh = pick(8, 70);
        std::vector<uint32_t> src = picture(sw, sh, uint32_t(trial));
        std::vector<int32_t> spans = ScaledBlit::rowSpansOf(src.data(), sw, sh, sw);

        ScaledBlit filtered;
        filtered.source = src.data();
        filtered.sourcePitch = sw;
        filtered.srcX = pick(0, sw / 4);
        filtered.srcY = pick(0, sh / 4);
        filtered.srcW = pick(2, sw - filtered.srcX);
        filtered.srcH = pick(2, sh - filtered.srcY);
        filtered.rowSpans = spans.data();
        filtered.dstW = pick(2, 120);
        filtered.dstH = pick(2, 100);
        // Anywhere, the target's edges across it included.
        filtered.dstX = pick(-filtered.dstW, 100);
        filtered.dstY = pick(-filtered.dstH, 80);
        filtered.clipX0 = pick(0, 20);
        filtered.clipY0 = pick(0, 20);
        filtered.clipX1 = pick(60, 100);
        filtered.clipY1 = pick(50, 80);
        bool tinted = trial % 3 != 0;
        filtered.r = uint8_t(tinted ? pick(0, 255) : 255);
        filtered.g = uint8_t(tinted ? pick(0, 255) : 255);
        filtered.b = uint8_t(tinted ? pick(0, 255) : 255);
        filtered.a = uint8_t(tinted ? pick(0, 255) : 255);
        filtered.op = ops[trial % 3];

        // The kept copy, made as the renderer makes it: the whole destination, untinted.
        std::vector<uint32_t> kept(size_t(filtered.dstW) * size_t(filtered.dstH));
        ScaledBlit make = filtered.wholeAtSize();
        ASSERT_TRUE(make.run({kept.data(), filtered.dstW, filtered.dstH, filtered.dstW}));
        std::vector<int32_t> keptSpans =
            ScaledBlit::rowSpansOf(kept.data(), filtered.dstW, filtered.dstH, filtered.dstW);

        ScaledBlit prescaled = filtered;
        prescaled.source = kept.data();
        prescaled.sourcePitch = filtered.dstW;
        prescaled.srcX = prescaled.srcY = 0;
        prescaled.srcW = filtered.dstW;
        prescaled.srcH = filtered.dstH;
        prescaled.rowSpans = keptSpans.data();
        prescaled.prescaled = true;

        const int tw = 100, th = 80;
        std::vector<uint32_t> ground(size_t(tw) * size_t(th));
        for (size_t i = 0; i < ground.size(); ++i) ground[i] = 0x80000000u | uint32_t(i * 2654435761u >> 8);
        std::vector<uint32_t> a = ground, b = ground;
        ASSERT_TRUE(filtered.run({a.data(), tw, th, tw}));
        ASSERT_TRUE(prescaled.run({b.data(), tw, th, tw}));
        size_t differ = 0;
        for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        ASSERT_EQ(differ, 0u) << sw << "x" << sh << " part " << filtered.srcW << "x" << filtered.srcH
                              << " to " << filtered.dstW << "x" << filtered.dstH << " at " << filtered.dstX
                              << "," << filtered.dstY << " op " << int(filtered.op);
    }
}

namespace {

Image stripes(int w, int h, uint8_t shade) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.at(x, y) =
                Color8{uint8_t(x * 255 / w), shade, uint8_t(y * 255 / h), uint8_t(x % 9 < 2 ? 0 : 200)};
    return img;
}

class KeptCopyFrames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Renderer::get().init(RendererConfig{})); }
    void TearDown() override { Renderer::get().shutdown(); }

    // One frame of a big picture drawn smaller than it is, at a few places, tints and blends.
    Image frame(const Texture* t, float shift) {
        Renderer& r = Renderer::get();
        r.beginFrame();
        r.fillRect({0, 0, 1280, 720}, Color(0.2f, 0.4f, 0.5f, 1), BlendMode::Opaque);
        r.drawImage(t, {-40.5f + shift, -20.25f, 700, 400}, {0, 0, 1, 1}, Color::white());
        r.drawImage(t, {600 + shift, 300.7f, 700, 400}, {0, 0, 1, 1}, Color(1, 0.7f, 0.4f, 0.6f));
        r.drawImage(t, {300, 100 + shift, 700, 400}, {0, 0, 1, 1}, Color(0.3f, 0.5f, 1, 0.5f),
                    BlendMode::Additive);
        Image pixels = r.readPixels();
        r.endFrame();
        return pixels;
    }
};

}  // namespace

TEST_F(KeptCopyFrames, AKeptPictureLooksAsItDidBeforeItWasKept) {
    Renderer& r = Renderer::get();
    TexturePtr big = r.createTexture(stripes(1000, 560, 90));
    Image first = frame(big.get(), 0);
    EXPECT_EQ(r.keptCopies(), 0u);
    frame(big.get(), 13.4f);  // kept from this second frame on
    EXPECT_EQ(r.keptCopies(), 1u);
    Image again = frame(big.get(), 0);
    ASSERT_EQ(first.pixels.size(), again.pixels.size());
    EXPECT_TRUE(first.pixels == again.pixels);

    // New content is drawn as it now is, not as it was kept.
    big->update(stripes(1000, 560, 230));
    Image changed = frame(big.get(), 0);
    TexturePtr fresh = r.createTexture(stripes(1000, 560, 230));
    Image expected = frame(fresh.get(), 0);
    EXPECT_TRUE(changed.pixels == expected.pixels);
    EXPECT_FALSE(changed.pixels == first.pixels);

    // Unused for a few frames, a kept copy is let go.
    for (int i = 0; i < 4; ++i) {
        r.beginFrame();
        r.endFrame();
    }
    EXPECT_EQ(r.keptCopies(), 0u);
}
