// The main row, the sliding pages and the grid: navigation, the focus hand-over
// between the row and its sub-menus with its timings, and the touch schemes.

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/input/Inject.hpp"
#include "engine/input/TouchGestureController.hpp"
#include "input/InputUpdater.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/MenuMainController2.hpp"
#include "menus/MenuSubController.hpp"
#include "menus/MenuTweens.hpp"

namespace menus_test {
namespace {

float y(const Object& o) { return o.transform().position().y; }
float x(const Object& o) { return o.transform().position().x; }
Object& item(MenuMainController& m, int i) { return *m.nodes[static_cast<size_t>(i)]; }
// The mark is the item's first child and must carry an Image. There is no null check, so an item
// built without a child fails here with a crash rather than a test message.
engine::ui::Image& markOf(MenuMainController& m, int i) {
    return *item(m, i).transform().child(0)->gameObject().GetComponent<engine::ui::Image>();
}

using MainRowTest = MenuTest;

// The fixture spaces items 200 pixels apart from x = 200, so index 3 rests at 800. A fresh row
// starts on index 1, which puts the highlight at 400 before any input.
TEST_F(MainRowTest, BuildsFromItsItemsWithTheHighlightOnFocusIndex) {
    auto& m = row(4, {});
    frames(1);
    ASSERT_EQ(m.nodes.size(), 4u);
    EXPECT_TRUE(m.isMainMenu);
    EXPECT_EQ(m.currentIndex, 1);
    EXPECT_FLOAT_EQ(m.originY, kRowY);
    EXPECT_FLOAT_EQ(m.originPositions[3].x, 800);
    EXPECT_FLOAT_EQ(x(*m.focusBack), 400);
}

TEST_F(MainRowTest, LeftAndRightMoveTheHighlightAndStopAtTheEnds) {
    struct Case {
        const char* name;
        int start;
        InputType input;
        int expected;
    };
    // Index 3 is the last of four items and index 0 the first. The two end cases therefore expect
    // start and result to be equal, and the sound check below relies on that equality.
    const Case cases[] = {
        {"right from the middle", 1, InputType::Right, 2},
        {"right on the last item stays", 3, InputType::Right, 3},
        {"left from the middle", 2, InputType::Left, 1},
        {"left on the first item stays", 0, InputType::Left, 0},
        {"up is ignored", 1, InputType::Up, 1},
        {"down is ignored", 1, InputType::Down, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& m = row(4, {});
        frames(1);
        m.currentIndex = c.start;
        // Writing currentIndex moves nothing by itself, so the highlight is placed on the start
        // item by hand. Otherwise it would still be on index 1 in the cases that start elsewhere.
        m.focusBack->transform().setPosition(m.originPositions[static_cast<size_t>(c.start)]);
        // The start item's mark is made opaque so that a fade to 0 can be told from a mark that
        // was never lit.
        markOf(m, c.start).color.a = 1;
        // Voices are compared as a difference because a tick from an earlier case may still be
        // sounding.
        const int voices = engine::audio::mixer().activeVoices();
        press(c.input);
        EXPECT_EQ(m.currentIndex, c.expected);
        EXPECT_EQ(engine::audio::mixer().activeVoices() - voices, c.start != c.expected ? 1 : 0)
            << "a soft tick when the focus moves, none at the ends";
        // Half a second lets the highlight's slide and the mark's fade reach their end values,
        // which are then compared exactly.
        seconds(0.5f);
        EXPECT_FLOAT_EQ(x(*m.focusBack), m.originPositions[static_cast<size_t>(c.expected)].x);
        bool stepped = c.input == InputType::Left || c.input == InputType::Right;
        // A step fades the old item's mark, even when the highlight could not move.
        EXPECT_FLOAT_EQ(markOf(m, c.start).color.a, stepped ? 0.0f : 1.0f);
        // The row goes before the next case builds its own, so one key press is not read by two
        // rows.
        Object::DestroyImmediate(&m.gameObject());
    }
}

// The delays add up to 0.4 s (0.2 s flash plus 0.2 s hand-over). The focus is sampled on both
// sides of that moment, at about 0.3 s and 0.5 s. The pages object is already active at the press
// and gains focus later.
TEST_F(MainRowTest, ConfirmHandsTheFocusToThePagesAfterTheClickAndTheDelay) {
    auto& p = pages(3);
    // Slots run parallel to the items. The pages sit in slot 1 because a fresh row highlights
    // index 1, so confirm opens them without a move first.
    auto& m = row(3, {nullptr, &p.gameObject(), nullptr});
    frames(1);
    press(InputType::button1Down);
    EXPECT_FALSE(m.isMainMenu);
    EXPECT_TRUE(p.gameObject().activeSelf());
    seconds(0.3f);
    EXPECT_FALSE(p.isInFocus) << "the click flash (0.2 s) and the hand-over delay (0.2 s) come first";
    seconds(0.2f);
    EXPECT_TRUE(p.isInFocus);
    // By now the rise, the dimming and the page slide have all ended, so the checks below read
    // resting values.
    seconds(1.5f);
    // The row rises by 400 of 1080 pixels and dims.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(y(item(m, i)), kRowY + 400);
    // A dimmed row is still visible: the item images stay at 0.4 and the chosen item's mark at
    // 0.1, while the moving highlight goes out completely.
    EXPECT_NEAR(item(m, 0).GetComponent<engine::ui::Image>()->color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(markOf(m, 1).color.a, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(m.focusBack->GetComponent<engine::ui::Image>()->color.a, 0);
    // The current page slid to the centre at full size.
    EXPECT_FLOAT_EQ(x(*p.nodes[0]), 960);
    EXPECT_FLOAT_EQ(p.nodes[0]->transform().localScale().x, 1);
}

// The title row rises out of the way of its pages; the pause row hands over to a dialog that has
// its own heading, so it fades where it is instead of rising over "Paused", and comes back there.
TEST_F(MainRowTest, TheTitleRowRisesButThePauseRowStepsAsideInPlace) {
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "pause row" : "title row");
        // The target is a bare object with no controller, so what is checked afterwards comes from
        // the row's own hand-over.
        Object* dialog = Object::create(pause ? "dialog" : "pages", &scene());
        dialog->SetActive(false);
        auto& m = row(3, {nullptr, nullptr, dialog}, pause);
        frames(1);
        // The dialog is in slot 2. The first Right goes from index 1 to 2 and the second meets the
        // end of the row and stays, so confirm lands on the last item either way.
        press(InputType::Right);
        press(InputType::Right);
        press(InputType::button1Down);
        seconds(1.5f);
        ASSERT_FALSE(m.isMainMenu);
        for (int i = 0; i < 3; ++i) {
            // Both rows give up the focus, but they leave differently: the pause row keeps its
            // height and fades to 0, while the title row is checked for having moved up.
            if (pause) {
                EXPECT_FLOAT_EQ(y(item(m, i)), kRowY) << "item " << i;
                EXPECT_FLOAT_EQ(menu_tweens::imageOf(&item(m, i))->color.a, 0) << "item " << i;
            } else {
                EXPECT_GT(y(item(m, i)), kRowY) << "item " << i;
            }
        }
        // The dialog cannot hand the focus back itself, so the row is told directly. Both kinds
        // must end at the same place and opacity, whichever way they left.
        m.setMenuFocus(true);
        seconds(1.5f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(y(item(m, i)), kRowY);
            EXPECT_FLOAT_EQ(menu_tweens::imageOf(&item(m, i))->color.a, 1);
        }
        Object::DestroyImmediate(&m.gameObject());
        Object::DestroyImmediate(dialog);
    }
}

// Backing out has two parts. The focus changes within the press, while the sub-menu object stays
// active until 0.5 s later, which is bracketed by samples at 0.4 s and 0.6 s.
TEST_F(MainRowTest, BackingOutReturnsTheFocusAtOnceAndHidesTheSubMenuHalfASecondLater) {
    auto& p = pages(3);
    auto& m = row(3, {nullptr, &p.gameObject(), nullptr});
    frames(1);
    press(InputType::button1Down);
    // The pages must really hold the focus before the back press, or that press would not be
    // theirs to read. The wait is well past the 0.4 s hand-over.
    seconds(1.5f);
    ASSERT_TRUE(p.isInFocus);

    press(InputType::button0Down);
    EXPECT_FALSE(p.isInFocus);
    EXPECT_TRUE(m.isMainMenu);
    seconds(0.4f);
    EXPECT_TRUE(p.gameObject().activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(p.gameObject().activeSelf());
    seconds(1.5f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(y(item(m, i)), kRowY);
    // The highlight was faded to 0 on the way out, so its return to 1 shows that the row undoes
    // its own hand-over.
    EXPECT_FLOAT_EQ(m.focusBack->GetComponent<engine::ui::Image>()->color.a, 1);
}

// The hide started by the back press is due after 0.5 s, but the second confirm comes at 0.2 s. If
// that pending hide were left running it would switch the reopened pages off 0.3 s later. The
// check at about 1.2 s lies well beyond that point.
TEST_F(MainRowTest, ConfirmingAgainWithinHalfASecondKeepsTheSubMenuShown) {
    auto& p = pages(3);
    auto& m = row(3, {nullptr, &p.gameObject(), nullptr});
    frames(1);
    press(InputType::button1Down);
    seconds(1.5f);
    press(InputType::button0Down);
    seconds(0.2f);
    press(InputType::button1Down);
    seconds(1.0f);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_TRUE(p.isInFocus);
    EXPECT_FALSE(m.isMainMenu);
}

TEST_F(MainRowTest, FocusOnAFocusedRowDoesNothing) {
    auto& m = row(3, {});
    frames(1);
    // A fresh row already has the focus. The call has to return before it blocks input, since a
    // block with no transition behind it would swallow the player's next key.
    m.setMenuFocus(true);
    EXPECT_FALSE(MenuInput::inst().blocking) << "no focus change, so input is not blocked";
    EXPECT_TRUE(m.isMainMenu);
}

// An item with an empty slot has no sub-menu to open, so confirm acts directly. In the pause row
// it resumes and the row keeps the focus; in the title row it leads to a scene and the row gives
// the focus up.
TEST_F(MainRowTest, DirectActions) {
    struct Case {
        const char* name;
        bool isPauseMenu;
        int index;
        bool resumed;
        const char* scene;
        bool keepsFocus;
    };
    const Case cases[] = {
        {"pause row resume item", true, 1, true, "", true},
        {"title row about item", false, 0, false, "about_meun", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* pauseMenu = Object::create("PauseMenu", &scene());
        auto& pause = pauseMenu->AddComponent<FakePause>();
        Object* sub = Object::create("Sub", &scene());
        sub->SetActive(false);
        // The empty slot is placed at the index under test: 1 for the pause row, 0 for the title
        // row. The other slots hold an inactive object so that those items count as ordinary
        // sub-menu items.
        std::vector<Object*> slots =
            c.isPauseMenu ? std::vector<Object*>{sub, nullptr, sub} : std::vector<Object*>{nullptr, sub, sub};
        auto& m = row(3, slots, c.isPauseMenu, pauseMenu);
        frames(1);
        m.currentIndex = c.index;
        press(InputType::button1Down);
        // FakePause records its calls, so the list checks both the argument (false for resume) and
        // that there was exactly one call. The title row must make none.
        EXPECT_EQ(pause.calls, c.resumed ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(m.isMainMenu, c.keepsFocus);
        // The scene name is read after a wait, whereas the pause call and the focus are checked
        // straight after the press.
        seconds(0.5f);
        EXPECT_EQ(Const::nextSceneName, c.scene);
        Object::DestroyImmediate(pauseMenu);
        Object::DestroyImmediate(sub);
        // The name is static and outlives the objects of a case, so it is emptied before it can
        // satisfy or spoil a later check.
        Const::nextSceneName.clear();
    }
}

// The second argument of press names the tapped item. Index 1 is highlighted and has an empty
// slot, so opening the pages in slot 2 proves that the tap moved the choice before confirming.
TEST_F(MainRowTest, ATapChoosesTheItemItConfirms) {
    auto& p = pages(2);
    auto& m = row(3, {nullptr, nullptr, &p.gameObject()});
    frames(1);
    press(InputType::button1Down, 2);
    EXPECT_EQ(m.currentIndex, 2);
    // No tween time is waited for here, so the highlight and the old mark must change at once.
    // Index 2 rests at 600, that is 200 * 3.
    EXPECT_FLOAT_EQ(x(*m.focusBack), 600);
    EXPECT_FLOAT_EQ(markOf(m, 1).color.a, 0);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_TRUE(Const::nextSceneName.empty());
}

TEST_F(MainRowTest, ImmediateRowShowsTheHighlightedSubMenuOnly) {
    Object* a = Object::create("A", &scene());
    Object* b = Object::create("B", &scene());
    auto& m = row(2, {a, b});
    // The flag is set before the first frame, so the row already honours it when it starts. Index
    // 1 is highlighted, which is why B is shown and A hidden without any key.
    m.isActiveImmediately = true;
    frames(1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    press(InputType::Left);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

// Schemes and touch objects are stacks whose last entry belongs to the menu on top. Opening the
// pages pushes onto both and hiding them pops, which uncovers the row's entries again. A missing
// pop would leave touches going to a hidden menu.
TEST_F(MainRowTest, RowAndPagesPushTheirTouchSchemesAndRegisterTheirObjects) {
    auto& p = pages(3);
    auto& m = row(3, {nullptr, &p.gameObject(), nullptr});
    frames(2);
    MenuInput& in = MenuInput::inst();
    // The assertion stops the test here because back() on an empty vector is undefined.
    ASSERT_FALSE(in.stackTouchSchemes.empty());
    EXPECT_EQ(in.stackTouchSchemes.back(), TouchScheme::Focus);
    ASSERT_EQ(in.touchObjects.size(), 1u);
    EXPECT_EQ(in.touchObjects.back().size(), 3u);

    press(InputType::button1Down);
    frames(2);
    EXPECT_EQ(in.stackTouchSchemes.back(), TouchScheme::SlideH);
    // The row keeps its own group while the pages are open, so there are two groups: one for the
    // row and one for the pages.
    EXPECT_EQ(in.touchObjects.size(), 2u);

    // The pages gain the focus about 0.4 s after the confirm, so a back press any earlier would
    // find them unfocused. The following second then covers the 0.5 s until they are hidden.
    seconds(0.5f);
    press(InputType::button0Down);
    seconds(1);
    EXPECT_EQ(in.stackTouchSchemes.back(), TouchScheme::Focus) << "the hidden pages popped SlideH";
    EXPECT_EQ(in.touchObjects.size(), 1u);
    // Switching the row off takes out its own group too, leaving the stack empty.
    m.gameObject().SetActive(false);
    EXPECT_TRUE(in.touchObjects.empty());
}

// Switches an object on from inside a frame, the way a key press opens the pause row.
struct SwitchOnInUpdate : engine::Component {
    engine::Handle<Object> target;
    void Update() override {
        if (Object* o = target.get()) o->SetActive(true);
        // Clearing the target makes this a single switch, so a later frame cannot turn the object
        // on again.
        target = {};
    }
};

TEST_F(MainRowTest, RowFirstSwitchedOnDuringAFrameRegistersItsItemsForTheFirstTap) {
    // The row is switched off before any frame has run, so its first start happens in the middle
    // of a frame, when the other component's Update activates it.
    auto& m = row(4, {}, true);
    m.gameObject().SetActive(false);
    Object::create("Switch", &scene())->AddComponent<SwitchOnInUpdate>().target = &m.gameObject();
    // The first frame runs the switch and the second gives the row time to register. Exactly one
    // group of four must result, neither none nor a duplicate.
    frames(2);
    MenuInput& in = MenuInput::inst();
    ASSERT_EQ(in.touchObjects.size(), 1u);
    EXPECT_EQ(in.touchObjects.back().size(), 4u);
}

using PagesTest = MenuTest;

// For N pages, point k on the left is lit when k <= current, and point N + k on the right when k >
// current + 1. With five pages and current 2 that gives 1 and 2 on the left, 9 and 10 on the
// right. The side lights grow with the pages on their side: 0.1 for two, 0.2 for four, 0 for none.
TEST_F(PagesTest, PointsAndLightsShowWhereTheCurrentPageIs) {
    struct Case {
        const char* name;
        int pages;
        int current;
        std::vector<int> lit;  // point numbers shown (dimmer than the current page's)
        float left, right;
    };
    const Case cases[] = {
        {"five pages, middle", 5, 2, {1, 2, 9, 10}, 0.1f, 0.1f},
        {"five pages, first", 5, 0, {7, 8, 9, 10}, 0.0f, 0.2f},
        {"five pages, last", 5, 4, {1, 2, 3, 4}, 0.2f, 0.0f},
        {"a single page", 1, 0, {}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pages from earlier cases remain in the scene, so each set gets a name of its own.
        auto& p = pages(c.pages, std::string("Pages") + c.name);
        p.gameObject().SetActive(true);
        frames(1);
        p.currentIndex = c.current;
        // Setting currentIndex does not redraw the points, so the update is asked for here. The
        // argument false shows them; true, further down, fades them out.
        p.updatePoints(false);
        seconds(0.4f);
        for (int k = 1; k <= 2 * c.pages; ++k) {
            bool lit = std::find(c.lit.begin(), c.lit.end(), k) != c.lit.end();
            const float a = imageAt(p.gameObject(), "ui_line/ui_levelpoint" + std::to_string(k))->color.a;
            EXPECT_EQ(a > 0, lit) << "point " << k;
            EXPECT_LT(a, 1.0f) << "point " << k << " is dimmer than the current page's";
        }
        EXPECT_FLOAT_EQ(imageAt(p.gameObject(), "ui_line/ui_levelpoint_current")->color.a, 1);
        EXPECT_FLOAT_EQ(
            p.gameObject().transform().find("ui_line/ui_levelpoint_current")->position().x,
            p.gameObject().transform().find("ui_line/track" + std::to_string(c.current))->position().x)
            << "on the current page's track mark";
        EXPECT_NEAR(imageAt(p.gameObject(), "ui_line/ui_light_left")->color.a, c.left, 1e-5f);
        EXPECT_NEAR(imageAt(p.gameObject(), "ui_line/ui_light_right")->color.a, c.right, 1e-5f);
        p.updatePoints(true);
        seconds(0.4f);
        for (int k = 1; k <= 2 * c.pages; ++k)
            EXPECT_FLOAT_EQ(imageAt(p.gameObject(), "ui_line/ui_levelpoint" + std::to_string(k))->color.a, 0);
        EXPECT_FLOAT_EQ(imageAt(p.gameObject(), "ui_line/ui_levelpoint_current")->color.a, 0);
        EXPECT_FLOAT_EQ(imageAt(p.gameObject(), "ui_line/ui_light_left")->color.a, 0);
    }
}

TEST_F(PagesTest, SlidingMovesTheCurrentPageInAndItsNeighbourOut) {
    auto& p = pages(3);
    // With playOnAwake off, adding the source starts no voice of its own that could upset the
    // counts below.
    p.gameObject().AddComponent<engine::AudioSource>().playOnAwake = false;
    p.gameObject().SetActive(true);
    frames(1);
    p.setMenuFocus(true);
    seconds(0.7f);
    {
        // A page slide has its own soft sound; pressing against the first page has none.
        const int voices = engine::audio::mixer().activeVoices();
        press(InputType::Left);
        EXPECT_EQ(engine::audio::mixer().activeVoices(), voices);
        press(InputType::Right);
        EXPECT_EQ(engine::audio::mixer().activeVoices(), voices + 1);
        // This goes back to the first page, so the movement checks start from a known place.
        press(InputType::Left);
        seconds(0.7f);
    }
    Object& first = *p.nodes[0];
    Object& second = *p.nodes[1];
    EXPECT_FLOAT_EQ(x(first), 960);

    press(InputType::Right);
    seconds(0.7f);
    EXPECT_EQ(p.currentIndex, 1);
    EXPECT_FLOAT_EQ(x(second), 960);
    EXPECT_FLOAT_EQ(second.transform().localScale().x, 1);
    // A page that leaves ends at a screen edge with scale 0. Sliding right sends the old page to x
    // = 0; sliding back sends it to 1920.
    EXPECT_FLOAT_EQ(x(first), 0);
    EXPECT_FLOAT_EQ(first.transform().localScale().x, 0);
    EXPECT_FLOAT_EQ(y(first), 540) << "pages keep their height";

    // The first Left returns to page 0. The second comes while that slide is running and has
    // nowhere to go, and it must not disturb the slide.
    press(InputType::Left);
    press(InputType::Left);
    seconds(0.7f);
    EXPECT_EQ(p.currentIndex, 0);
    EXPECT_FLOAT_EQ(x(first), 960);
    EXPECT_FLOAT_EQ(x(second), 1920);
    EXPECT_FLOAT_EQ(x(*p.nodes[2]), 1920) << "the third page never moved";
    EXPECT_FLOAT_EQ(p.nodes[2]->transform().localScale().x, 0);
}

TEST_F(PagesTest, AMouseClickOnADotOrASideLightTurnsThePagesAFingerTapStillBacksOut) {
    namespace inject = engine::input::inject;
    // Unlike the tests that call press, this one injects device events, so they pass through the
    // input updater and the gesture controller on this camera.
    Object* camera = Object::create("Main Camera", &scene());
    camera->AddComponent<InputUpdater>();
    camera->AddComponent<engine::TouchGestureController>();
    frames(1);
    auto& p = pages(5);
    p.gameObject().SetActive(true);
    frames(1);
    struct Case {
        const char* name;
        bool mouse;
        engine::Vec2 at;
        int from, page;
        bool stays;
    };
    // Positions are in pixels on a 1920 x 1080 screen with y pointing up. The same dot position
    // appears once for the mouse and once for a finger, with opposite results. The point {150, 80}
    // lies at the left light's side but low enough to belong to the back prompt.
    const Case cases[] = {
        {"the last page's dot", true, {1044, 105}, 2, 4, true},
        {"the left light", true, {100, 540}, 2, 1, true},
        {"the right light", true, {1820, 700}, 2, 3, true},
        {"the first page's dark left light does nothing", true, {100, 540}, 0, 0, true},
        {"the last page's dark right light does nothing", true, {1820, 700}, 4, 4, true},
        {"the middle confirms", true, {960, 540}, 2, 2, true},
        {"the top edge backs out", true, {960, 1060}, 2, 2, false},
        {"the light's corner by the back prompt backs out", true, {150, 80}, 2, 2, false},
        {"a finger on a dot backs out", false, {1044, 105}, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One set of pages serves all the cases, so the page and the focus are put back each time.
        // A case that backed out has left the pages unfocused.
        p.currentIndex = c.from;
        p.setMenuFocus(true);
        seconds(0.7f);
        if (c.mouse) {
            inject::mousePosition(c.at);
            inject::keyDown("Mouse0");
            // Press and release fall in separate frames so that both edges are seen.
            frames(1);
            inject::keyUp("Mouse0");
        } else {
            inject::touch(1, c.at, engine::TouchPhase::Began);
            frames(1);
            inject::touch(1, c.at, engine::TouchPhase::Ended);
        }
        frames(1);
        seconds(0.7f);
        EXPECT_EQ(p.currentIndex, c.page);
        EXPECT_EQ(p.isInFocus, c.stays);
        if (c.stays) {
            EXPECT_FLOAT_EQ(x(*p.nodes[static_cast<size_t>(c.page)]), 960);
        }
        // Going from page 2 straight to 4 skips page 3, which is now to the left of the current
        // page. It has to wait at x = 0, or a later step back would bring it in from the wrong
        // side.
        if (c.from == 2 && c.page == 4) {
            EXPECT_FLOAT_EQ(x(*p.nodes[3]), 0) << "the page passed over waits on its new side";
        }
    }
}

TEST_F(PagesTest, FocusRaisesUiOAndFadesTheContents) {
    auto& p = pages(2);
    p.gameObject().SetActive(true);
    frames(1);
    Object* uiO = Object::Find("ui_o");
    Object* uiX = Object::Find("ui_x");
    p.setMenuFocus(true);
    seconds(0.7f);
    // Focus lifts ui_o by 50, from 900 to 950, and losing the focus brings it back to 900.
    EXPECT_NEAR(y(*uiO), 950, 1e-3f);
    EXPECT_FLOAT_EQ(uiX->GetComponent<engine::ui::Image>()->color.a, 1);
    EXPECT_FLOAT_EQ(uiX->transform().child(0)->gameObject().GetComponent<engine::ui::Text>()->color.a, 1);
    p.setMenuFocus(false);
    seconds(0.7f);
    EXPECT_FLOAT_EQ(y(*uiO), 900);
    EXPECT_FLOAT_EQ(uiX->GetComponent<engine::ui::Image>()->color.a, 0);
    EXPECT_FLOAT_EQ(p.nodes[0]->GetComponent<engine::ui::Image>()->color.a, 0);
}

using GridTest = MenuTest;

// The step is -1, +1, -3 or +3, wrapped by the item count and not by column. Up from 1 gives 1 - 3
// + 8 = 6, and Down from 7 gives 7 + 3 - 8 = 2. With an incomplete last row the column can
// therefore change on a wrap.
TEST_F(GridTest, StepsWrapAroundTheEdges) {
    struct Case {
        const char* name;
        int from;
        InputType input;
        int to;
    };
    // 8 items in rows of 3.
    const Case cases[] = {
        {"up from the first row wraps to the bottom", 1, InputType::Up, 6},
        {"up from the last row", 7, InputType::Up, 4},
        {"down from the last row wraps to the top", 7, InputType::Down, 2},
        {"down from the first row", 0, InputType::Down, 3},
        {"left from the first item wraps to the last", 0, InputType::Left, 7},
        {"left in a row", 4, InputType::Left, 3},
        {"right from the last item wraps to the first", 7, InputType::Right, 0},
        {"right at a row's end goes on to the next row", 2, InputType::Right, 3},
        {"confirm does not move", 4, InputType::button1Down, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuSubController::stepIndex(c.from, c.input, 8, 3), c.to) << c.name;
}

TEST_F(GridTest, TheFocusedGridMovesItsBorderAndBacksOutToTheRow) {
    auto& m = row(3, {});
    Object* g = Object::create("Grid", &scene());
    // The grid stays inactive until its items, border and back highlight exist, so the controller
    // finds them when it starts.
    g->SetActive(false);
    for (int i = 1; i <= 8; ++i) {
        Object* it = child(*g, "Item" + std::to_string(i));
        it->transform().setPosition(Vec3{100.0f * static_cast<float>(i), 300, 0});
    }
    image(*child(*g, "FocusBorder"));
    child(*g, "FocusBack");
    auto& grid = g->AddComponent<MenuSubController>();
    g->SetActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(grid.focusBorder->GetComponent<engine::ui::Image>()->color.a, 0);
    EXPECT_FLOAT_EQ(x(*grid.focusBorder), 100);

    press(InputType::Up);
    EXPECT_EQ(grid.currentIndex, 0) << "an unfocused grid reads no input";

    // The row gives up the focus first. Otherwise it would still read keys, and its return to
    // isMainMenu at the end would prove nothing.
    m.setMenuFocus(false);
    grid.setMenuFocus(true);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(grid.focusBorder->GetComponent<engine::ui::Image>()->color.a, 1);
    press(InputType::Up);
    // Up from 0 wraps to 0 - 3 + 8 = 5, the sixth item, whose x is 600.
    EXPECT_EQ(grid.currentIndex, 5);
    EXPECT_FLOAT_EQ(x(*grid.focusBorder), 600);
    EXPECT_FLOAT_EQ(x(*grid.focusBack), 600) << "the back highlight follows the border";

    // Moves already work here, but isCanInput stays false until a release of the confirm button is
    // seen. The press that opened the grid therefore cannot also confirm an item in it.
    EXPECT_FALSE(grid.isCanInput);
    press(InputType::button1Up);
    EXPECT_TRUE(grid.isCanInput);
    press(InputType::button0Down);
    EXPECT_FALSE(grid.isInFocus);
    EXPECT_FALSE(grid.isCanInput);
    EXPECT_TRUE(m.isMainMenu);
}

TEST_F(GridTest, SecondRowFormPutsBorderAndHighlightOnTheFirstItem) {
    Object* menu = Object::create("Menu2", &scene());
    addItems(*menu, 3);
    child(*menu, "FocusBorder");
    child(*menu, "FocusBack");
    auto& m2 = Object::create("Row2", &scene())->AddComponent<MenuMainController2>();
    m2.mainMenu = menu;
    // Init is called directly and no frame is run, so the positions below are its own work. This
    // form starts on the first item at 200, while the other row starts on index 1 at 400.
    m2.Init();
    ASSERT_EQ(m2.nodes.size(), 3u);
    EXPECT_TRUE(m2.isMainMenu);
    EXPECT_FLOAT_EQ(x(*m2.focusBorder), 200);
    EXPECT_FLOAT_EQ(x(*m2.focusBack), 200);
}

}  // namespace
}  // namespace menus_test
