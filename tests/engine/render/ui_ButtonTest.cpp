/*
 * Sends pointer events to a canvas with one button and checks clicks, states, tints and calls set
 * up in scene data. The fixture builds canvas, image and button without a renderer and counts
 * clicks through a code listener. A click is a Down followed by an Up through the ui functions,
 * which find the graphic under the point and the button it belongs to. Later tests register the ui
 * types, then fill fields or build a whole canvas from JSON and click that as well.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/DebugGui.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Register.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/render/ui_Fixture.hpp"

using namespace engine;

namespace {

class ClickCounter : public Component {
public:
    int clicks = 0;
    int lastArg = 0;
    // Keeps both the number of calls and the last argument, so a test can tell that the call came
    // exactly once and brought its value along.
    void Bump(int by) {
        ++clicks;
        lastArg = by;
    }
};

// Binds the method to the name that MethodCall and the JSON below use to find it.
void reflectCounter(TypeBuilder<ClickCounter>& t) { t.method("Bump", &ClickCounter::Bump); }

// No renderer: the screen is the 1920x1080 reference, so canvas units are
// frame pixels. The button's image covers frame x 860..1060, y 490..590.
class ButtonTest : public ui::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The screen equals the reference size, so the scale is 1; at another size the frame
        // positions in these tests would not hold.
        ui::setScreenSize({1920, 1080});
        canvas = &makeCanvas("Canvas");
        image = &make<ui::Image>("button", *canvas, {0, 0}, {200, 100});
        // The button sits on the same object as its image, whose area takes the pointer for it.
        button = &image->gameObject().AddComponent<ui::Button>();
        button->addListener([this] { ++clicks; });
    }
    // No Move is sent first, so a press must find its target by its own position. Both events need
    // the same pointer id to make one click.
    void click(Vec2 down, Vec2 up, int pointer = ui::kMousePointer) {
        ui::pointerEvent(pointer, down, ui::PointerPhase::Down);
        ui::pointerEvent(pointer, up, ui::PointerPhase::Up);
    }

    ui::Canvas* canvas = nullptr;
    ui::Image* image = nullptr;
    ui::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClickNeedsDownAndUpOverTheButton) {
    struct Case {
        const char* name;
        Vec2 down, up;
        int clicks;
    };
    // The corner case presses and releases 2 px inside opposite corners, 196 px apart: moving
    // within the button does not cancel the click.
    const Case cases[] = {
        {"inside", {960, 540}, {965, 545}, 1},           {"near the corner", {862, 492}, {1058, 588}, 1},
        {"outside", {800, 540}, {800, 540}, 0},          {"released outside", {960, 540}, {1100, 540}, 0},
        {"pressed outside", {1100, 540}, {960, 540}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each run, as the listener keeps adding to the same counter.
        clicks = 0;
        click(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks);
        clicks = 0;
        click(c.down, c.up, 3);  // a finger acts the same
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ButtonTest, TopMostRaycastTargetTakesThePointer) {
    struct Case {
        const char* name;
        bool raycastTarget;
        bool groupBlocks;
        int clicks;
    };
    const Case cases[] = {
        {"covered by a raycast target", true, true, 0},
        {"covered by a picture that ignores the pointer", false, true, 1},
        {"covered inside a group that lets the pointer through", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A later sibling draws on top of the button's centre.
        ui::Image& cover = make<ui::Image>("cover", *canvas, {0, 0}, {50, 50});
        // The cover spans frame x 935..985, y 515..565, so it hides the centre but not (1000,
        // 540).
        cover.raycastTarget = c.raycastTarget;
        cover.gameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = c.groupBlocks;
        clicks = 0;
        click({960, 540}, {960, 540});
        EXPECT_EQ(clicks, c.clicks);
        // The cast gives both branches a common pointer type. The raycast must agree with the
        // click: the image when the button was reached, the cover when not.
        EXPECT_EQ(ui::raycast({960, 540}), c.clicks ? static_cast<ui::Graphic*>(image) : &cover);
        // Beside the cover the button is reachable either way.
        clicks = 0;
        click({1000, 540}, {1000, 540});
        EXPECT_EQ(clicks, 1);
        // Destroyed at once, or this cover would still lie over the button in the next case.
        Object::DestroyImmediate(&cover.gameObject());
    }
}

TEST_F(ButtonTest, ChildGraphicsClickTheirButtonUnlessItIsLocked) {
    // A child draws over its parent, so the label lies on top of the button at the point clicked.
    ui::Text& label = make<ui::Text>("label", *image, {0, 0}, {100, 40});
    label.text = "OK";
    click({960, 540}, {960, 540});
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    click({960, 540}, {960, 540});
    // The counter is not reset in this test, so staying at 1 means the locked button added
    // nothing.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), ui::ButtonState::Disabled);

    // Each lock is lifted before the next one is tried, so a missing click has a single cause.
    button->interactable = true;
    // The group sits on the canvas, above the button, so the lock has to reach it down the tree.
    ui::CanvasGroup& group = canvas->gameObject().AddComponent<ui::CanvasGroup>();
    group.interactable = false;
    click({960, 540}, {960, 540});
    EXPECT_EQ(clicks, 1);
    group.interactable = true;

    image->gameObject().SetActive(false);
    click({960, 540}, {960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, StateTintFollowsThePointer) {
    // The tint is written while the canvases are drawn, so each check of stateTint needs a draw
    // after the event.
    ui::drawCanvases();
    EXPECT_EQ(image->stateTint, button->normalColor);
    ui::pointerEvent(ui::kMousePointer, {960, 540}, ui::PointerPhase::Move);
    ui::drawCanvases();
    EXPECT_EQ(button->state(), ui::ButtonState::Highlighted);
    EXPECT_EQ(image->stateTint, button->highlightedColor);
    ui::pointerEvent(ui::kMousePointer, {960, 540}, ui::PointerPhase::Down);
    ui::drawCanvases();
    EXPECT_EQ(image->stateTint, button->pressedColor);
    // Dragged off while held: no longer pressed.
    ui::pointerEvent(ui::kMousePointer, {100, 100}, ui::PointerPhase::Move);
    // The state itself changes with the event, without a draw in between.
    EXPECT_EQ(button->state(), ui::ButtonState::Normal);
}

TEST_F(ButtonTest, DataCallsRunBeforeCodeListeners) {
    registerUiTypes();
    types().add<ClickCounter>("UiTestClickCounter", reflectCounter);
    ClickCounter& counter = canvas->gameObject().AddComponent<ClickCounter>();
    MethodCall call;
    call.target = Handle<Component>(&counter);
    call.method = "Bump";
    // The argument is held as JSON and must arrive in Bump as the int 7.
    call.arg = json(7);
    button->onClick.push_back(call);
    // -1 means the listener never ran, 0 that it ran before the data call, and 1 that it ran after
    // it.
    int seenByListener = -1;
    button->addListener([&] { seenByListener = counter.clicks; });
    click({960, 540}, {960, 540});
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.lastArg, 7);
    EXPECT_EQ(seenByListener, 1);
    // The fixture's own listener still runs, and once.
    EXPECT_EQ(clicks, 1);

    const TypeInfo* info = types().find("Button");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->findField("onClick"), nullptr);
    EXPECT_NE(types().find("Image")->findField("fillAmount"), nullptr);
}

TEST_F(ButtonTest, SceneValuesReachTheRegisteredFields) {
    registerUiTypes();
    ui::Text& text = make<ui::Text>("text", *canvas, {0, 0}, {100, 40});
    const TypeInfo* info = types().find("Text");
    ASSERT_NE(info, nullptr);
    // Failed reads are collected in the context instead of being thrown, so one context can gather
    // several.
    LoadContext ctx;
    // The object is passed without its type, so it must be the one that info describes, here a
    // Text.
    info->findField("font")->read(&text, "Fonts/AppleGothic SDF", ctx, "/font");
    info->findField("alignment")->read(&text, "LowerRight", ctx, "/alignment");
    ASSERT_TRUE(ctx.ok()) << ctx.errors.front();
    ASSERT_TRUE(text.font);
    EXPECT_EQ(text.font->name(), "Fonts/AppleGothic SDF");
    EXPECT_EQ(text.alignment, TextAnchor::LowerRight);

    info->findField("font")->read(&text, "Fonts/Comic", ctx, "/font");
    info->findField("alignment")->read(&text, "Centre", ctx, "/alignment");
    // The context held no errors after the good reads, so these two come from the unknown font and
    // the unknown alignment, in that order.
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_NE(ctx.errors[0].find("Fonts/Comic"), std::string::npos);
}

TEST_F(ButtonTest, SceneDataBuildsAWorkingCanvas) {
    registerUiTypes();
    types().add<ClickCounter>("UiTestClickCounter", reflectCounter);
    // Targets are written as an object path, a colon and a component type. With anchors and pivot
    // at 0 the play rect is placed from the bottom left, y upward: 1080 - 100 = 980 and 1080 - 180
    // = 900 are its frame rows.
    const json doc = json::parse(R"({"objects": [
        {"name": "Counter", "components": [{"type": "UiTestClickCounter"}]},
        {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
            {"name": "Play", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "anchoredPosition": [100, 100], "sizeDelta": [300, 80]},
             "components": [
                {"type": "Image", "color": [0.2, 0.4, 0.8, 1], "imageType": "Filled", "fillAmount": 1},
                {"type": "Button", "targetGraphic": "Menu/Play:Image",
                 "onClick": [{"target": "Counter:UiTestClickCounter", "method": "Bump", "arg": 2}]}],
             "children": [
                {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 "components": [{"type": "Text", "text": "开始", "font": "Fonts/HeiLight SDF",
                                 "alignment": "MiddleCenter", "raycastTarget": false}]}]}]}]})");
    // The loader refers to doc, a local of this test, so it must be replaced before the test ends.
    SceneManager::setLoader([&](const std::string& name,
                                std::string& error) { return buildScene(doc, name, "ui_test.json", error); },
                            [](const std::string&) { return true; });
    Scene* loaded = SceneManager::LoadScene("UiTestScene", LoadSceneMode::Additive);
    // Puts the normal loader back before the first assertion, as a failing one would leave the
    // test with this loader still set.
    installDataLayer();
    ASSERT_NE(loaded, nullptr) << (logs.errors().empty() ? "" : logs.errors().front());

    auto* counter = loaded->find("Counter")->GetComponent<ClickCounter>();
    auto* play = loaded->find("Menu/Play")->GetComponent<ui::Button>();
    ASSERT_TRUE(counter && play);
    // The path in the data must resolve to the image on the same object.
    EXPECT_EQ(play->graphic(), loaded->find("Menu/Play")->GetComponent<ui::Image>());
    ui::Text* label = loaded->find("Menu/Play/Label")->GetComponent<ui::Text>();
    EXPECT_EQ(label->font->name(), "Fonts/HeiLight SDF");
    // The menu canvas (sorting order 5) lies over the fixture's canvas; the play
    // rect spans frame x 100..400, y 900..980.
    click({250, 940}, {250, 940});
    // The click lands in the middle of the play rect, where the label lies on top but ignores the
    // pointer.
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->lastArg, 2);
}

TEST_F(ButtonTest, DebugButtonReportsAClickOnceWhenEnabled) {
    const Rect rect{10, 10, 120, 30};
    ui::DebugGui::enabled = true;
    // Nothing has been clicked yet, so the first call reports false.
    EXPECT_FALSE(ui::DebugGui::button(rect, "Skip level"));
    click({20, 20}, {30, 25});
    // Press and release are at different points, both inside the rect x 10..130, y 10..40.
    EXPECT_TRUE(ui::DebugGui::button(rect, "Skip level"));
    EXPECT_FALSE(ui::DebugGui::button({200, 10, 50, 30}, "Other"));
    ui::drawCanvases();
    // Once reported and followed by a draw, the same click must not be reported again.
    EXPECT_FALSE(ui::DebugGui::button(rect, "Skip level"));

    // The switch is shared by the whole program; the test leaves it off.
    ui::DebugGui::enabled = false;
    click({20, 20}, {30, 25});
    EXPECT_FALSE(ui::DebugGui::button(rect, "Skip level"));
}

}  // namespace
