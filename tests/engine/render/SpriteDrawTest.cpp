/*
 * Draws small test sprites through drawSprite, reads the frame back and compares pixels or counts
 * of lit pixels with worked-out values. The fixture starts the renderer, loads two sprites and
 * opens a frame; draw() then turns a sprite, material, tint, turn and flip into a SpriteDraw and
 * returns the picture. It opens no frame itself, so a test that draws again calls beginFrame
 * first, or the earlier picture would still be there. The loading test stands apart and starts no
 * renderer of its own.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteDraw.hpp"
#include "tests/engine/render/RenderTestUtil.hpp"

using namespace engine;
using engine::test::luma;

namespace {

// A 100 px sprite at 100 px per unit fills 100×100 pixels around the frame's centre (640, 360).
class SpriteDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The renderer comes up before the sprites are loaded, and a failed assertion here keeps
        // the test body from running.
        ASSERT_TRUE(Renderer::get().init(RendererConfig{}));
        square = Sprite::load("sprites/test/white_square.svg");
        quadrants = Sprite::load("sprites/test/quadrants.svg");
        ASSERT_TRUE(square && quadrants);
        Renderer::get().beginFrame();
    }
    void TearDown() override {
        // Handles go first, then the cache, then the renderer, so no sprite held by the fixture or
        // the cache outlives the renderer that drew it.
        square.reset();
        quadrants.reset();
        Sprite::clearCache();
        Renderer::get().shutdown();
    }
    Image draw(const std::shared_ptr<Sprite>& sprite, const Material* material, Color color = Color::white(),
               float rotation = 0, bool flipX = false) {
        // SpriteDraw takes raw pointers, so the sprite and material must live until drawSprite
        // returns. A null material is allowed, and the rotation is in degrees.
        SpriteDraw d;
        d.sprite = sprite.get();
        d.material = material;
        d.color = color;
        d.flipX = flipX;
        d.localToWorld = Affine2D::trs({0, 0}, rotation, {1, 1});
        drawSprite(d, view);
        return Renderer::get().readPixels();
    }
    // Pixels inside the sprite's 100×100 area brighter than the threshold.
    static int litPixels(const Image& img, float threshold = 20) {
        int n = 0;
        // 360 - 50 = 310 and 640 - 50 = 590 with exclusive ends, so a fully lit sprite counts 100
        // × 100 = 10000.
        for (int y = 310; y < 410; ++y)
            for (int x = 590; x < 690; ++x)
                if (luma(img, x, y) > threshold) ++n;
        return n;
    }
    // Left at its defaults, which put world (0, 0) at the frame's centre.
    WorldView view;
    std::shared_ptr<Sprite> square, quadrants;
};

}  // namespace

TEST(SpriteLoad, SizesPivotsAndErrors) {
    auto s = Sprite::load("sprites/test/quadrants.svg");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width(), 100);
    EXPECT_EQ(s->height(), 100);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 100);
    EXPECT_EQ(s->pivot(), Vec2(0.5f, 0.5f));
    // Compares pointers: the second load must return the very same object.
    EXPECT_EQ(Sprite::load("sprites/test/quadrants.svg"), s) << "loads are cached";

    // A smaller raster keeps the world size: fewer pixels per unit.
    auto small = Sprite::load("sprites/test/quadrants.svg", SpriteOptions{.pixelHeight = 40});
    ASSERT_TRUE(small);
    // The options count for the cache too: the same path at another height must not return the 100
    // px sprite.
    EXPECT_NE(small, s);
    EXPECT_EQ(small->height(), 40);
    // 40 pixels over 1 world unit, so this raster has 40 pixels per unit instead of 100.
    EXPECT_FLOAT_EQ(small->worldSize().y, 1.0f);
    Color8 topLeft = small->pixels().at(5, 5);
    EXPECT_GT(topLeft.r, 200);
    EXPECT_LT(topLeft.g, 50);

    auto petal = Sprite::load("sprites/test/petal.svg");
    ASSERT_TRUE(petal);
    EXPECT_NEAR(petal->pivot().y, 0.1f, 1e-5f) << "data-pivot on the root element";
    EXPECT_FLOAT_EQ(petal->worldSize().x, 2.0f);

    std::string error;
    EXPECT_FALSE(Sprite::load("sprites/test/missing.svg", {}, &error));
    EXPECT_NE(error.find("missing.svg"), std::string::npos) << error;
    // No fixture tears down here, so the test empties the shared cache itself.
    Sprite::clearCache();
}

TEST_F(SpriteDrawTest, TintAndOpacityMultiply) {
    struct Case {
        const char* name;
        Color color;
        std::optional<Color> materialColor;
        int r, g, b;
    };
    // The two colours and the opacity multiply over black. In the last case green is 0.5 × 1 × 0.5
    // × 255 = 63.75, so 64, and blue is 0 because the material has none.
    const Case cases[] = {
        {"white", Color::white(), std::nullopt, 255, 255, 255},
        {"red half opacity", Color(1, 0, 0, 0.5f), std::nullopt, 128, 0, 0},
        {"material _Color", Color::white(), Color(0, 1, 1, 1), 0, 255, 255},
        {"both multiply", Color(1, 0.5f, 1, 1), Color(1, 1, 0, 0.5f), 128, 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer::get().beginFrame();
        Material m;
        // Without an override the material has no _Color at all, which must act like white.
        if (c.materialColor) m.setColor("_Color", *c.materialColor);
        Image img = draw(square, &m, c.color);
        EXPECT_PIXEL_NEAR(img, 640, 360, c.r, c.g, c.b);
        EXPECT_PIXEL_NEAR(img, 700, 360, 0, 0, 0);  // outside the 100 px square
    }
}

TEST_F(SpriteDrawTest, OrientationRotationAndFlip) {
    // quadrants.svg: red top-left, green top-right, blue bottom-left, yellow bottom-right.
    Image plain = draw(quadrants, nullptr);
    // The quadrant centres lie 25 px from the frame's centre: 640 - 25 = 615 and 360 - 25 = 335 is
    // the top-left one.
    EXPECT_PIXEL_NEAR(plain, 615, 335, 255, 0, 0);
    EXPECT_PIXEL_NEAR(plain, 665, 385, 255, 255, 0);
    Renderer::get().beginFrame();
    Image flipped = draw(quadrants, nullptr, Color::white(), 0, true);
    EXPECT_PIXEL_NEAR(flipped, 665, 335, 255, 0, 0);
    Renderer::get().beginFrame();
    // 90° counter-clockwise: the top-left corner goes to the bottom-left.
    Image rotated = draw(quadrants, nullptr, Color::white(), 90);
    EXPECT_PIXEL_NEAR(rotated, 615, 385, 255, 0, 0);
    // Green moves from the top right to the top left, which tells a turn from a mere vertical
    // flip.
    EXPECT_PIXEL_NEAR(rotated, 615, 335, 0, 255, 0);
}

TEST_F(SpriteDrawTest, DissolveRemovesPixelsAboveTheThreshold) {
    Material m;
    m.setFloat("_FX", 1);
    EXPECT_EQ(litPixels(draw(square, &m)), 100 * 100);

    Renderer::get().beginFrame();
    m.setFloat("_FX", 0.5f);
    Image half = draw(quadrants, &m);
    int lit = litPixels(half);
    // About half of the 10000 pixels should stay; the wide bounds allow for an uneven pattern.
    EXPECT_GT(lit, 3500);
    EXPECT_LT(lit, 6500);
    // The burning edge: bright pixels of other hue inside the pure red quadrant.
    int edge = 0;
    // The red quadrant covers x 590..639, y 310..359. Staying 2 px inside keeps colours blended in
    // from its neighbours out of the count.
    for (int y = 312; y < 358; ++y)
        for (int x = 592; x < 638; ++x)
            if (half.at(x, y).g > 150 && half.at(x, y).r > 200) ++edge;
    EXPECT_GT(edge, 10);

    Renderer::get().beginFrame();
    m.setFloat("_FX", 0);
    EXPECT_EQ(litPixels(draw(square, &m)), 0);
}

TEST_F(SpriteDrawTest, GlowAddsLightInsideAndAround) {
    Material dark;
    // Strength 0 with a glow colour set: the colour alone must add no light, inside or outside.
    dark.setFloat("_HDR", 0);
    dark.setColor("_ColorHDR", Color(0, 1, 0, 1));
    // A dark grey, 0.2 × 255 = 51, leaves room for the added light to show before a channel
    // reaches 255.
    Image off = draw(square, &dark, Color(0.2f, 0.2f, 0.2f, 1));
    Renderer::get().beginFrame();
    // A copy, so the glow colour stays the same and only the strength differs between the two
    // pictures.
    Material lit = dark;
    lit.setFloat("_HDR", 10);
    Image on = draw(square, &lit, Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_GT(on.at(640, 360).g, off.at(640, 360).g + 60);
    EXPECT_EQ(off.at(695, 360).g, 0);
    EXPECT_GT(on.at(695, 360).g, 20) << "a halo just outside the sprite";
    EXPECT_LT(on.at(695, 360).r, 10) << "the halo takes the glow colour";

    Renderer::get().beginFrame();
    Material red;
    // No glow colour is set here, so the red must come from this property alone.
    red.setFloat("_FX_HDR", 10);
    Image angry = draw(square, &red, Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_GT(angry.at(695, 360).r, 20);
    EXPECT_GT(angry.at(640, 360).r, angry.at(640, 360).g + 60);
}

TEST_F(SpriteDrawTest, PurificationFadesToWhite) {
    Material m;
    m.setFloat("_FX_purification", 0);
    Image before = draw(square, &m, Color(0.1f, 0.1f, 0.1f, 1));
    Renderer::get().beginFrame();
    m.setFloat("_FX_purification", 5);  // scripts overshoot; it is clamped to 1
    Image after = draw(square, &m, Color(0.1f, 0.1f, 0.1f, 1));
    EXPECT_PIXEL_NEAR(before, 640, 360, 26, 26, 26);
    EXPECT_GT(luma(after, 640, 360), 240);
}

TEST_F(SpriteDrawTest, PetalOpeningChangesTheShape) {
    auto petal = Sprite::load("sprites/test/petal.svg");
    ASSERT_TRUE(petal);
    // Width of the drawn shape on a row a little above the pivot.
    auto spread = [&](float open) {
        Renderer::get().beginFrame();
        Material m;
        // Each call uses a new material and a new frame, so no shape from an earlier opening
        // widens the result.
        m.setFloat("_FX_open", open);
        Image img = draw(petal, &m);
        // If nothing is lit these give -1 - 9999 = -10000, so three empty pictures would fail the
        // comparisons below rather than pass them.
        int minX = 9999, maxX = -1;
        // The search covers 200 px to either side of the centre and stops 30 px above the pivot's
        // row, 360.
        for (int y = 150; y < 330; ++y)
            for (int x = 440; x < 840; ++x)
                if (luma(img, x, y) > 40) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        return maxX - minX;
    };
    int closed = spread(0), half = spread(1), open = spread(2);
    // The 20 px margin asks for a clear growth, more than edge smoothing could cause.
    EXPECT_LT(closed + 20, half);
    EXPECT_LT(half + 20, open);
}

TEST_F(SpriteDrawTest, UnknownPropertiesAreKeptAndIgnored) {
    Material m;
    m.setFloat("_Wobble", 3);
    m.setColor("_Tint2", Color(1, 0, 0, 1));
    EXPECT_TRUE(m.hasProperty("_Wobble"));
    EXPECT_FLOAT_EQ(m.getFloat("_Wobble"), 3);
    // A name that was never set returns the fallback passed in.
    EXPECT_FLOAT_EQ(m.getFloat("_Missing", 7), 7);
    EXPECT_PIXEL_NEAR(draw(square, &m), 640, 360, 255, 255, 255);
}
