/*
 * Draws canvases into a 480x270 frame and checks single pixels, lit areas and colours for fills,
 * group opacity, drawing order, textures and text. The fixture starts the renderer; tests then
 * build objects with makeCanvas and make, and call drawFrame for the finished picture. Objects
 * stay alive between calls, so a test can change one property and draw again to see its effect.
 * Each picture starts afresh, which lets an empty fill follow a full one.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/render/RenderTestUtil.hpp"
#include "tests/engine/render/ui_Fixture.hpp"

using namespace engine;

namespace {

// 480x270 frames: the 1920x1080 reference scales by 0.25, so a 400x400 image
// at the centre covers frame pixels 190..290 x 85..185.
class CanvasDrawTest : public ui::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // 480 / 1920 = 0.25 sets the scale that the pixel positions in these tests are worked out
        // from.
        startRenderer(480, 270);
    }
    ui::Image& centreImage(ui::Canvas& canvas, Color color = Color::white()) {
        // 400 units × 0.25 = 100 px, centred on (240, 135). The reference returned lets the caller
        // go on changing the image.
        ui::Image& img = make<ui::Image>("image", canvas, {0, 0}, {400, 400});
        img.color = color;
        return img;
    }
    // A layout character's rect in frame pixels.
    static Rect frameRect(const ui::Text& text, const TextChar& c) {
        // The character's rect is local to the text, so it goes to the world first and then to the
        // frame.
        Affine2D m = text.transform().localToWorld();
        Vec2 a = ui::worldToFrame(m.apply(c.rect.min())), b = ui::worldToFrame(m.apply(c.rect.max()));
        // The vertical direction may turn over on the way, so the corners are sorted again;
        // otherwise the height could come out negative.
        return Rect::fromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                {std::max(a.x, b.x), std::max(a.y, b.y)});
    }
};

struct Quadrants {
    // The order runs clockwise from the top left; the case tables and litQuadrants fill the fields
    // by position and rely on it.
    bool topLeft, topRight, bottomRight, bottomLeft;
};

Quadrants litQuadrants(const engine::Image& img) {
    auto lit = [&](int x, int y) { return test::luma(img, x, y) > 128; };
    // The points lie 25 px from the centre both ways, on the diagonals, far from fill edges that
    // fall on multiples of 90°.
    return {lit(215, 110), lit(265, 110), lit(265, 160), lit(215, 160)};
}

TEST_F(CanvasDrawTest, RadialFillSweepsQuadrantsFromItsOrigin) {
    struct Case {
        const char* name;
        float amount;
        ui::Origin360 origin;
        bool clockwise;
        Quadrants expected;
    };
    // A quarter is 0.25 × 360 = 90°: clockwise from the top it covers the top right, anticlockwise
    // the top left. From the right, clockwise, it covers the bottom right.
    const Case cases[] = {
        {"quarter from the top", 0.25f, ui::Origin360::Top, true, {false, true, false, false}},
        {"half from the top", 0.5f, ui::Origin360::Top, true, {false, true, true, false}},
        {"three quarters from the top", 0.75f, ui::Origin360::Top, true, {false, true, true, true}},
        {"full", 1.0f, ui::Origin360::Top, true, {true, true, true, true}},
        {"quarter anticlockwise", 0.25f, ui::Origin360::Top, false, {true, false, false, false}},
        {"quarter from the right", 0.25f, ui::Origin360::Right, true, {false, false, true, false}},
        {"quarter from the bottom", 0.25f, ui::Origin360::Bottom, true, {false, false, false, true}},
        {"empty", 0.0f, ui::Origin360::Top, true, {false, false, false, false}},
    };
    ui::Canvas& canvas = makeCanvas("Canvas");
    ui::Image& img = centreImage(canvas);
    img.type = ui::ImageType::Filled;
    img.fillMethod = ui::FillMethod::Radial360;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img.fillAmount = c.amount;
        // The origin is stored as a plain int because its meaning depends on the fill method; the
        // linear fills below use 0 and 1.
        img.fillOrigin = static_cast<int>(c.origin);
        img.fillClockwise = c.clockwise;
        Quadrants q = litQuadrants(drawFrame());
        EXPECT_EQ(q.topLeft, c.expected.topLeft);
        EXPECT_EQ(q.topRight, c.expected.topRight);
        EXPECT_EQ(q.bottomRight, c.expected.bottomRight);
        EXPECT_EQ(q.bottomLeft, c.expected.bottomLeft);
    }
}

TEST_F(CanvasDrawTest, RadialFillKeepsTheSpriteInPlace) {
    // Quadrant colours survive the fan's uv mapping: red top-left, green top-right,
    // blue bottom-right, white bottom-left.
    engine::Image pixels(8, 8);
    // Each colour fills a 4×4 block, so a sample in the middle of a quadrant is clear of blending
    // at the borders.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.at(x, y) = y < 4 ? (x < 4 ? Color8{255, 0, 0, 255} : Color8{0, 255, 0, 255})
                                    : (x < 4 ? Color8{255, 255, 255, 255} : Color8{0, 0, 255, 255});
    ui::Canvas& canvas = makeCanvas("Canvas");
    ui::Image& img = centreImage(canvas);
    img.sprite = Sprite::fromImage(pixels);
    img.type = ui::ImageType::Filled;
    // Just short of full: the missing 1 % is a wedge of 3.6°, away from the sampled diagonals.
    img.fillAmount = 0.99f;
    engine::Image frame = drawFrame();
    EXPECT_PIXEL_NEAR(frame, 265, 110, 0, 255, 0);
    EXPECT_PIXEL_NEAR(frame, 265, 160, 0, 0, 255);
    EXPECT_PIXEL_NEAR(frame, 215, 160, 255, 255, 255);
    EXPECT_PIXEL_NEAR(frame, 215, 110, 255, 0, 0);
}

TEST_F(CanvasDrawTest, LinearFillsCutFromTheirOrigin) {
    struct Case {
        const char* name;
        ui::FillMethod method;
        int origin;
        Vec2 litPoint, darkPoint;
    };
    // 0.3 of 100 px is 30 px. From the left that lights x 190..220, so 200 is lit and the centre
    // dark; from the right it is 260..290. From the bottom it lights y 155..185, from the top
    // 85..115.
    const Case cases[] = {
        {"horizontal from the left", ui::FillMethod::Horizontal, 0, {200, 135}, {240, 135}},
        {"horizontal from the right", ui::FillMethod::Horizontal, 1, {280, 135}, {240, 135}},
        {"vertical from the bottom", ui::FillMethod::Vertical, 0, {240, 175}, {240, 135}},
        {"vertical from the top", ui::FillMethod::Vertical, 1, {240, 95}, {240, 135}},
    };
    ui::Canvas& canvas = makeCanvas("Canvas");
    ui::Image& img = centreImage(canvas);
    img.type = ui::ImageType::Filled;
    img.fillAmount = 0.3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        engine::Image frame = drawFrame();
        EXPECT_GT(test::luma(frame, int(c.litPoint.x), int(c.litPoint.y)), 200);
        EXPECT_LT(test::luma(frame, int(c.darkPoint.x), int(c.darkPoint.y)), 10);
    }
}

TEST_F(CanvasDrawTest, CanvasGroupAlphaMultipliesDownTheTree) {
    ui::Canvas& canvas = makeCanvas("Canvas");
    ui::Image& img = centreImage(canvas);
    // Placed on the canvas object itself, so it must act on the children below it.
    ui::CanvasGroup& outer = canvas.gameObject().AddComponent<ui::CanvasGroup>();
    outer.alpha = 0.5f;
    EXPECT_PIXEL_NEAR(drawFrame(), 240, 135, 128, 128, 128);

    ui::CanvasGroup& inner = img.gameObject().AddComponent<ui::CanvasGroup>();
    inner.alpha = 0.5f;
    // 0.5 × 0.5 × 255 = 63.75, so 64.
    EXPECT_PIXEL_NEAR(drawFrame(), 240, 135, 64, 64, 64);

    inner.ignoreParentGroups = true;
    // Only the inner 0.5 is left, so the result returns to 128.
    EXPECT_PIXEL_NEAR(drawFrame(), 240, 135, 128, 128, 128);
}

TEST_F(CanvasDrawTest, CanvasesDrawBySortingOrderAndChildrenOverParents) {
    ui::Canvas& low = makeCanvas("Low", 0);
    ui::Canvas& high = makeCanvas("High", 1);
    centreImage(high, {1, 0, 0, 1});
    // Green is created after red but on the lower canvas, so red on top shows that the sorting
    // order decides, not the order of creation.
    ui::Image& green = centreImage(low, {0, 1, 0, 1});
    EXPECT_PIXEL_NEAR(drawFrame(), 240, 135, 255, 0, 0);
    // Changed on a live canvas: the order must be worked out again for the next frame.
    low.sortingOrder = 2;
    EXPECT_PIXEL_NEAR(drawFrame(), 240, 135, 0, 255, 0);

    // 100 units are 25 px, about x 228..252, so (240, 135) hits the child and (200, 135) only its
    // parent.
    ui::Image& child = make<ui::Image>("child", green, {0, 0}, {100, 100});
    child.color = {0, 0, 1, 1};
    EXPECT_PIXEL_NEAR(drawFrame(), 240, 135, 0, 0, 255);
    EXPECT_PIXEL_NEAR(drawFrame(), 200, 135, 0, 255, 0);

    child.gameObject().SetActive(false);
    EXPECT_PIXEL_NEAR(drawFrame(), 240, 135, 0, 255, 0);
}

TEST_F(CanvasDrawTest, RawImageShowsItsTextureThroughUvRect) {
    engine::Image pixels(2, 1);
    pixels.at(0, 0) = {255, 0, 0, 255};
    pixels.at(1, 0) = {0, 0, 255, 255};
    ui::Canvas& canvas = makeCanvas("Canvas");
    ui::RawImage& raw = make<ui::RawImage>("raw", canvas, {0, 0}, {400, 400});
    raw.texture = Renderer::get().createTexture(pixels);
    // Without filtering the two pixels meet in a hard edge at x 240, so both halves keep their
    // pure colours.
    raw.texture->setLinearFiltering(false);
    engine::Image frame = drawFrame();
    EXPECT_PIXEL_NEAR(frame, 210, 135, 255, 0, 0);
    EXPECT_PIXEL_NEAR(frame, 270, 135, 0, 0, 255);
    // The right half of the texture now stretches over the whole rect, so the left sample turns
    // from red to blue.
    raw.uvRect = {0.5f, 0, 0.5f, 1};
    EXPECT_PIXEL_NEAR(drawFrame(), 210, 135, 0, 0, 255);
}

TEST_F(CanvasDrawTest, ChineseAndLatinTextDrawInsideTheirRect) {
    // Here one canvas unit is one frame pixel, unlike the 0.25 scale of the other pictures.
    ui::Canvas& canvas = makeCanvas("Canvas", 0, 1);
    for (const char* s : {"水中的小白鱼", "Riverbloom"}) {
        SCOPED_TRACE(s);
        ui::Text& text = make<ui::Text>("text", canvas, {0, 0}, {400, 60});
        // A missing font ends the test here, so the pixel counts below can't be blamed on it.
        ASSERT_TRUE(text.setFont("Fonts/MFYueHei-Light SDF"));
        text.text = s;
        text.fontSize = 40;
        text.alignment = TextAnchor::MiddleCenter;
        engine::Image frame = drawFrame();
        // The rect spans frame x 40..440, y 105..165.
        EXPECT_GT(ui::test::litPixels(frame, {40, 105, 400, 60}), 300);
        // The two dark strips stop 5 px short of the rect, which leaves room for smoothed edges.
        EXPECT_EQ(ui::test::litPixels(frame, {0, 0, 480, 100}), 0);
        EXPECT_EQ(ui::test::litPixels(frame, {0, 170, 480, 100}), 0);
        // Destroyed at once, or the next string would be drawn together with this one.
        Object::DestroyImmediate(&text.gameObject());
    }
}

TEST_F(CanvasDrawTest, ColourTagDrawsItsSpanInItsColour) {
    ui::Canvas& canvas = makeCanvas("Canvas", 0, 1);
    ui::Text& text = make<ui::Text>("text", canvas, {0, 0}, {400, 60});
    text.text = "ab<color=#FF0000FF>cd</color>";
    text.fontSize = 48;
    engine::Image frame = drawFrame();
    const TextLayout& layout = text.layout();
    // The tags must not become characters: only a, b, c and d are laid out.
    ASSERT_EQ(layout.chars.size(), 4u);
    auto countWhere = [&](Rect area, auto pred) {
        int n = 0;
        // The bounds are cut to whole pixels; the end row and column are left out.
        for (int y = int(area.y); y < int(area.yMax()); ++y)
            for (int x = int(area.x); x < int(area.xMax()); ++x)
                if (pred(frame.at(x, y))) ++n;
        return n;
    };
    // Only strongly coloured pixels count. A half-covered edge pixel may be neither red nor white,
    // which is why the checks ask for more than 20 instead of a share of the area.
    auto red = [](Color8 c) { return c.r > 150 && c.g < 60 && c.b < 60; };
    auto white = [](Color8 c) { return c.r > 150 && c.g > 150 && c.b > 150; };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Rect r = frameRect(text, layout.chars[i]);
        // The first two characters stand before the tag and keep the text's white; the other two
        // are inside it.
        if (i < 2) {
            EXPECT_GT(countWhere(r, white), 20);
            EXPECT_EQ(countWhere(r, red), 0);
        } else {
            EXPECT_GT(countWhere(r, red), 20);
            EXPECT_EQ(countWhere(r, white), 0);
        }
    }
    // Fading the text fades the tagged span too.
    text.color = {1, 1, 1, 0};
    // The tag gives full opacity of its own, so a blank frame shows that the text's opacity still
    // multiplies it.
    EXPECT_EQ(ui::test::litPixels(drawFrame(), {0, 0, 480, 270}), 0);
}

}  // namespace
