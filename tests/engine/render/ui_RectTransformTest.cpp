/*
 * Checks where anchored rects land on the screen, and that a rect and its object's transform stay
 * in step. Each test sets the screen size, builds a canvas with rects beneath it and compares the
 * result in screen pixels, with y up. After writing a rect's fields directly, the tests run
 * ui::layoutCanvases() before they read corners. The canvases keep the fixture's default scaling,
 * under which a 1920x1080 screen gives one pixel per unit and 960x540 gives half a pixel.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Ui.hpp"
#include "tests/engine/render/ui_Fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class RectTransformTest : public ui::test::UiTest {};

// One placement: the rect's settings in canvas units and the two corners expected in pixels. On
// the half-size screen the units differ, so a rect 100 wide covers 50 pixels.
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 screen;
    Vec2 bottomLeft, topRight;  // screen pixels, y up
};

::testing::AssertionResult near(Vec2 got, Vec2 want) {
    // A hundredth of a pixel absorbs float rounding, yet still fails if a corner such as 257.5 is
    // snapped to a whole pixel.
    if (std::fabs(got.x - want.x) < 0.01f && std::fabs(got.y - want.y) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.x << ", " << got.y << ") instead of (" << want.x << ", " << want.y << ")";
}

TEST_F(RectTransformTest, AnchorsPivotAndScaleFactorPlaceTheRect) {
    // The anchored position runs from the anchor to the pivot. In "offset pivot" the anchor is
    // (960, 540), so the top-left pivot sits at (990, 540) and the rect hangs down to y = 490.
    // Between stretched anchors, sizeDelta is added to the span: 1920 - 20 = 1900 wide, which
    // leaves 10 at each side.
    const RectCase cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {1920, 1080},
         {910, 515},
         {1010, 565}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {1920, 1080},
         {10, 20},
         {110, 70}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -40},
         {1920, 1080},
         {10, 20},
         {1910, 1060}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {50, 50},
         {1920, 1080},
         {1865, 1025},
         {1915, 1075}},
        {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}, {1920, 1080}, {0, 980}, {1920, 1080}},
        {"offset pivot",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {30, 0},
         {100, 50},
         {1920, 1080},
         {990, 490},
         {1090, 540}},
        {"half-size screen",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 0},
         {100, 50},
         {960, 540},
         {505, 257.5f},
         {555, 282.5f}},
        {"half-size screen, stretched",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -40},
         {960, 540},
         {5, 10},
         {955, 530}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui::setScreenSize(c.screen);
        Canvas& canvas = makeCanvas(c.name);
        Object* o = Object::create("rect", &scene(), &canvas.transform());
        RectTransform& rt = o->AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        ui::layoutCanvases();
        auto corners = rt.worldCorners();
        EXPECT_TRUE(near(corners[0], c.bottomLeft));
        EXPECT_TRUE(near(corners[2], c.topRight));
        EXPECT_TRUE(rt.containsWorldPoint((c.bottomLeft + c.topRight) * 0.5f));
        // One pixel beyond the corner on both axes must miss, so a hit test that accepts any point
        // fails here.
        EXPECT_FALSE(rt.containsWorldPoint(c.topRight + Vec2{1, 1}));
        // The canvas goes at once, so the next row's layout does not meet one left over from this
        // row.
        Object::DestroyImmediate(&canvas.gameObject());
    }
}

TEST_F(RectTransformTest, ChildRectsFollowTheirParentsRect) {
    ui::setScreenSize({1920, 1080});
    Canvas& canvas = makeCanvas("Canvas");
    Object* panel = Object::create("panel", &scene(), &canvas.transform());
    RectTransform& p = panel->AddComponent<RectTransform>();
    p.anchorMin = p.anchorMax = p.pivot = {0, 0};
    p.anchoredPosition = {10, 20};
    p.sizeDelta = {100, 50};
    Object* half = Object::create("half", &scene(), &panel->transform());
    RectTransform& h = half->AddComponent<RectTransform>();
    h.anchorMin = {0.5f, 0};
    h.anchorMax = {1, 1};
    // With a zero sizeDelta the child is exactly its anchor span: from the middle of the 100 wide
    // panel to its right edge, so x runs from 10 + 50 = 60 to 110.
    h.sizeDelta = {0, 0};
    ui::layoutCanvases();
    EXPECT_EQ(h.rect().size(), (Vec2{50, 50}));
    EXPECT_TRUE(near(h.worldCorners()[0], {60, 20}));
    EXPECT_TRUE(near(h.worldCorners()[2], {110, 70}));

    // Growing the parent grows the stretched child on the next layout.
    p.sizeDelta = {200, 50};
    // The child's own fields are untouched. Half of the new width puts its left edge at 10 + 100 =
    // 110 and its right edge at 210.
    ui::layoutCanvases();
    EXPECT_TRUE(near(h.worldCorners()[0], {110, 20}));
    EXPECT_TRUE(near(h.worldCorners()[2], {210, 70}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    ui::setScreenSize({1920, 1080});
    Canvas& canvas = makeCanvas("Canvas");
    Object* o = Object::create("icon", &scene(), &canvas.transform());
    RectTransform& rt = o->AddComponent<RectTransform>();
    // No layout runs before the next check, so the setter itself has to move the transform: 960 +
    // 100 = 1060.
    rt.setAnchoredPosition({100, 0});
    EXPECT_TRUE(near(o->transform().position().xy(), {1060, 540}));

    // A tween or behaviour moves the object in screen pixels; the rect keeps that place.
    o->transform().setPosition(Vec2{1000, 600});
    // Layout has to take the moved transform as the newer value and not put the object back at
    // 1060. Measured from the centre anchor (960, 540), the new offset is (40, 60).
    ui::layoutCanvases();
    EXPECT_TRUE(near(rt.anchoredPosition, {40, 60}));
    EXPECT_TRUE(near(o->transform().position().xy(), {1000, 600}));
}

}  // namespace
