/*
 * Drives a subtitle text, its button pictures and its backing plate through real frames and checks
 * where they end up and what they show. makeSubtitle builds a small canvas scene, a test then
 * changes the text, bindings, devices or scene objects, and frames(n) lets the components react
 * before anything is read. The "$" signs in the text are the link between the parts: their
 * laid-out centres say where pictures belong, and their count says which actions the pictures
 * stand for. Key bindings are the one state set outside the scene, so the test that changes them
 * also puts them back.
 */
#include "InputGameFixture.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "input/ButtonIcon.hpp"
#include "input/SubtitleDress.hpp"
#include "input/TextWithIcon.hpp"

namespace input_test {
namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

using ButtonIcons = InputGameTest;

// Where pictures start before the text places them, and their scene size.
constexpr Vec2 kStart{-500, -500};
// Differs from the 80 that a placed picture gets, so a size check alone tells a picture the text
// has handled from one it left as it was.
constexpr float kSceneSize = 30;

// Both members are plain pointers into the current scene and own nothing. Tests that restart the
// fixture for each case therefore build a new Subtitle instead of keeping the old one.
struct Subtitle {
    TextWithIcon* text = nullptr;
    std::vector<Image*> pictures;
};

// Builds canvas, text and pictures as a chain of parents. The pictures are never handed to the
// text: being its children, created in order, is the only link, and it also puts their anchored
// positions in the same local space as the text layout. No ButtonIcon or SubtitleDress is added
// here; tests that need them attach them afterwards.
Subtitle makeSubtitle(const std::string& text, int pictures) {
    engine::Object* canvas = engine::Object::create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Object* o = engine::Object::create("Subtitle", nullptr, &canvas->transform());
    auto& rt = o->AddComponent<RectTransform>();
    rt.sizeDelta = {900, 200};
    // The offset keeps the text's local space apart from the canvas's, so a picture placed in the
    // wrong space would miss its sign in the world position check.
    rt.anchoredPosition = {100, -300};
    Subtitle s;
    s.text = &o->AddComponent<TextWithIcon>();
    s.text->text = text;
    s.text->fontSize = 48;
    s.text->alignment = engine::TextAnchor::MiddleCenter;
    s.text->_fontWidth = s.text->_fontHeight = kSceneSize;
    for (int i = 0; i < pictures; ++i) {
        engine::Object* p = engine::Object::create("Icon" + std::to_string(i), nullptr, &o->transform());
        auto& prt = p->AddComponent<RectTransform>();
        prt.anchoredPosition = kStart;
        prt.sizeDelta = {kSceneSize, kSceneSize};
        s.pictures.push_back(&p->AddComponent<Image>());
    }
    return s;
}

// The centres of the laid-out "$" characters, found from the layout alone.
std::vector<Vec2> dollarCentres(TextWithIcon& t) {
    // Centres come out in layout order and in the text's local space, so they compare directly
    // with a picture's anchoredPosition but need transformPoint before they compare with a world
    // position.
    std::vector<Vec2> out;
    for (const engine::TextChar& c : t.layout().chars)
        if (c.codepoint == U'$') out.push_back(c.rect.center());
    return out;
}

// Each sign sits in a colour tag with zero alpha, so it holds a gap in the line without being
// seen, and the picture must cover that gap. With three pictures and one sign, picture 0 moves to
// the sign while pictures 1 and 2 stay at (-500, -500) with size 30.
TEST_F(ButtonIcons, EachDollarGetsItsPictureAtItsVisiblePlace) {
    struct Case {
        const char* name;
        const char* text;
        int pictures;
        int placed;  // the first `placed` pictures go to the "$" in order; the rest stay
    };
    const Case cases[] = {
        {"two signs, two pictures", "按下 <color=#00000000>$</color> 和 <color=#00000000>$</color> 键", 2, 2},
        {"no sign leaves the pictures and their size", "按任意键继续", 2, 0},
        {"extra pictures are not moved", "press <color=#00000000>$</color> to swim", 3, 1},
        {"a sign on the second line", "the river is dark\nhold <color=#00000000>$</color>", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case its own scene. The framework has already called SetUp once and will call
        // TearDown once at the end, so tearing down first and setting up second keeps the calls
        // paired.
        TearDown();
        SetUp();
        Subtitle s = makeSubtitle(c.text, c.pictures);
        frames(1);
        std::vector<Vec2> centres = dollarCentres(*s.text);
        // Has to stop the test on failure, because the loop below indexes centres up to c.placed.
        ASSERT_EQ(static_cast<int>(centres.size()), c.placed);
        ASSERT_EQ(s.text->positions.size(), centres.size());
        for (int i = 0; i < c.pictures; ++i) {
            RectTransform* rt = s.pictures[static_cast<size_t>(i)]->rectTransform();
            if (i < c.placed) {
                Vec2 want = centres[static_cast<size_t>(i)];
                EXPECT_NEAR(rt->anchoredPosition.x, want.x, 0.01f) << "picture " << i;
                EXPECT_NEAR(rt->anchoredPosition.y, want.y, 0.01f) << "picture " << i;
                // The same spot is reached by two routes, through the picture's own transform and
                // through the text's transform applied to the sign's centre. Agreement shows that
                // the match also holds after the parents' offsets are applied.
                Vec2 world = s.pictures[static_cast<size_t>(i)]->transform().position().xy();
                Vec2 glyph = s.text->transform().transformPoint(want);
                EXPECT_NEAR(world.x, glyph.x, 0.01f) << "picture " << i << " on screen";
                EXPECT_NEAR(world.y, glyph.y, 0.01f) << "picture " << i << " on screen";
                EXPECT_EQ(rt->rect().size(), (Vec2{80, 80})) << "picture " << i;
            } else {
                // Exact equality is right here: an untouched value has been through no arithmetic.
                EXPECT_EQ(rt->anchoredPosition, kStart) << "picture " << i;
                EXPECT_EQ(rt->rect().size(), (Vec2{kSceneSize, kSceneSize})) << "picture " << i;
            }
        }
        // Without a sign, the size stored on the text itself must also keep the 30 that
        // makeSubtitle gave it.
        if (c.placed == 0) {
            EXPECT_EQ(s.text->_fontHeight, kSceneSize);
        }
    }
}

// The text is replaced in place with no new scene, so the picture can only follow if the text
// places its pictures again after a change and not just once at the start.
TEST_F(ButtonIcons, PicturesFollowTheTextWhenItChanges) {
    Subtitle s = makeSubtitle("<color=#00000000>$</color> swim", 1);
    frames(1);
    Vec2 before = s.pictures[0]->rectTransform()->anchoredPosition;
    s.text->text = "swim with <color=#00000000>$</color>";
    frames(1);
    Vec2 after = s.pictures[0]->rectTransform()->anchoredPosition;
    // The line is centred, so a sign before "swim" lies left of the middle and one after "swim
    // with" lies right of it. The 50 units of margin rule out a mere rounding shift.
    EXPECT_GT(after.x, before.x + 50) << "the sign moved right, and so did its picture";
    EXPECT_NEAR(after.x, dollarCentres(*s.text)[0].x, 0.01f);
}

TEST_F(ButtonIcons, DollarIndexesAndCentres) {
    Subtitle s = makeSubtitle("按$键$", 0);
    // Each Chinese character takes three bytes in UTF-8, so byte offsets would have been 3 and 7
    // instead of 1 and 3.
    EXPECT_EQ(TextWithIcon::getIndexes(*s.text), (std::vector<int32_t>{1, 3})) << "code points, not bytes";
    // An empty list must give the zero vector, where a plain mean would divide by a count of zero.
    EXPECT_EQ(TextWithIcon::CenterOfVectors({}), (engine::Vec3{}));
    EXPECT_EQ(TextWithIcon::CenterOfVectors({{0, 0, 0}, {2, 4, 6}}), (engine::Vec3{1, 2, 3}));
}

// The picture follows the newest input, whichever device it came from. A space key comes first,
// with no input given, then a pad press and a key press each switch it within one frame.
TEST_F(ButtonIcons, PicturesShowTheDeviceUsedLast) {
    Subtitle s = makeSubtitle("<color=#00000000>$</color>", 1);
    auto& icon = s.pictures[0]->gameObject().AddComponent<ButtonIcon>();
    icon.action = "Submit";
    frames(1);
    ASSERT_TRUE(s.pictures[0]->sprite);
    EXPECT_NE(s.pictures[0]->sprite->name().find("icons/key_space.svg"), std::string::npos)
        << s.pictures[0]->sprite->name();
    engine::input::inject::controllerButton(1, 1, true);
    frames(1);
    EXPECT_NE(s.pictures[0]->sprite->name().find("icons/pad_b.svg"), std::string::npos)
        << "without the gamepad library the action is the right face button";
    // The pad button has not been released at this point, so the later key press has to win over a
    // button that is still held.
    engine::input::inject::keyDown("Space");
    frames(1);
    EXPECT_NE(s.pictures[0]->sprite->name().find("icons/key_space.svg"), std::string::npos);

    struct Case {
        const char* action;
        ButtonIcon::Device device;
        const char* file;
    };
    // Asks for paths directly, without a scene. Action names are matched as spelled here, and
    // "Jump" shows that an action without a picture gives an empty path, which the loop must not
    // look up as an asset.
    const Case cases[] = {{"Cancle", ButtonIcon::Device::Keyboard, "sprites/icons/key_esc.svg"},
                          {"Cancle", ButtonIcon::Device::Controller, "sprites/icons/pad_a.svg"},
                          {"Move", ButtonIcon::Device::Controller, "sprites/icons/pad_stick.svg"},
                          {"Pause", ButtonIcon::Device::Keyboard, "sprites/icons/key_p.svg"},
                          {"Jump", ButtonIcon::Device::Keyboard, ""}};
    for (const Case& c : cases) {
        std::string path = ButtonIcon::spritePath(c.action, c.device);
        EXPECT_EQ(path, c.file) << c.action;
        if (!path.empty()) {
            EXPECT_TRUE(engine::assets().exists(path)) << path;
        }
    }
}

// After a rebinding in the options every key cap names the key bound now: a key with a picture of
// its own shows that picture, any other key is written on a blank cap; a pad keeps its buttons.
TEST_F(ButtonIcons, KeyCapsShowTheKeysBoundNow) {
    using engine::KeyCode;
    namespace gp = engine::gamepad;
    // Bindings are changed through free functions, not through the scene, so they could leak into
    // later tests. A destructor restores them even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { gp::restoreDefaultBindings(); }
    } restore;
    Subtitle s = makeSubtitle("Press <color=#00000000>$</color>", 1);
    auto& icon = s.pictures[0]->gameObject().AddComponent<ButtonIcon>();
    icon.action = "Submit";
    frames(1);
    EXPECT_NE(s.pictures[0]->sprite->name().find("icons/key_space.svg"), std::string::npos);
    EXPECT_EQ(icon.label(), nullptr) << "the default key has its own picture";

    // The cap changes while it shows, without a new scene.
    gp::setBinding("Submit", false, {{KeyCode::K, KeyCode::Return}, {0}});
    // K is listed before Return, and the cap names the first key of the binding.
    frames(1);
    EXPECT_NE(s.pictures[0]->sprite->name().find("icons/key_blank.svg"), std::string::npos)
        << s.pictures[0]->sprite->name();
    ASSERT_NE(icon.label(), nullptr);
    EXPECT_EQ(icon.label()->text, "K");
    // Only the picture's alpha is set; the label has to copy it on the next frame.
    s.pictures[0]->color.a = 0.5f;
    frames(1);
    EXPECT_FLOAT_EQ(icon.label()->color.a, 0.5f) << "the words fade with their cap";
    auto* cap = s.pictures[0]->rectTransform();
    auto* words = icon.label()->GetComponent<RectTransform>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->rect().width, cap->rect().width) << "the words sit on the cap";
    EXPECT_LT(icon.label()->preferredSize().x, cap->rect().width);

    engine::input::inject::controllerButton(1, 1, true);
    frames(1);
    EXPECT_NE(s.pictures[0]->sprite->name().find("icons/pad_b.svg"), std::string::npos)
        << "a pad keeps its own buttons";
    // label() gives null whenever the current picture needs no words, so the label is fetched
    // again after each change and checked before use.
    EXPECT_EQ(icon.label(), nullptr);
    engine::input::inject::controllerButton(1, 1, false);
    // Return is the second key of the binding. Pressing it brings the keyboard cap back, yet the
    // cap still reads "K": the label names the first bound key, not the one just pressed.
    engine::input::inject::keyDown("Return");
    frames(1);
    ASSERT_NE(icon.label(), nullptr);
    EXPECT_EQ(icon.label()->text, "K");

    // A long name still fits on the cap.
    gp::setBinding("Submit", false, {{KeyCode::Backspace}, {0}});
    frames(1);
    ASSERT_NE(icon.label(), nullptr);
    EXPECT_EQ(icon.label()->text, "Backspace");
    // Words may take at most 70% of the cap's width, which is 56 on a cap 80 wide. The same limit
    // would not be met by letting the text run to the cap's edges.
    EXPECT_LE(icon.label()->preferredSize().x, cap->rect().width * 0.7f);

    gp::restoreDefaultBindings();
    frames(1);
    EXPECT_NE(s.pictures[0]->sprite->name().find("icons/key_space.svg"), std::string::npos);
    EXPECT_EQ(icon.label(), nullptr);

    // The file is given without folder and extension, and an empty binding list means the
    // defaults.
    struct Case {
        const char* action;
        std::vector<std::pair<const char*, gp::Binding>> bindings;  // action with "-" for the negative side
        const char* file;
        const char* text;
    };
    // Direction keys are read in the order up, left, down, right, so Vertical I, Horizontal- J,
    // Vertical- K and Horizontal L give "IJKL". Names of one character are joined without gaps,
    // but a longer one puts spaces between them all, as in "Space ← ↓ →". One rebound direction is
    // enough to swap the arrow picture for the blank cluster, while the other three keep their
    // arrows. Submit on Escape takes the Esc picture, so the key picks the picture, not the
    // action.
    const Case cases[] = {
        {"Submit", {}, "key_space", "Space"},
        {"Cancle", {{"Cancle", {{KeyCode::Backspace, KeyCode::Escape}, {}}}}, "key_blank", "Backspace"},
        {"Submit", {{"Submit", {{KeyCode::Escape}, {}}}}, "key_esc", "Esc"},
        {"LB", {{"LB", {{KeyCode::Tab}, {}}}}, "key_blank", "Tab"},
        {"Pause", {{"Pause", {{KeyCode::Alpha1}, {}}}}, "key_blank", "1"},
        {"Move", {}, "key_arrows", "↑←↓→"},
        {"Move",
         {{"Vertical", {{KeyCode::I}, {}}},
          {"Vertical-", {{KeyCode::K}, {}}},
          {"Horizontal-", {{KeyCode::J}, {}}},
          {"Horizontal", {{KeyCode::L}, {}}}},
         "key_arrows_blank",
         "IJKL"},
        {"Move", {{"Vertical", {{KeyCode::W, KeyCode::UpArrow}, {}}}}, "key_arrows_blank", "W←↓→"},
        {"Move", {{"Vertical", {{KeyCode::Space}, {}}}}, "key_arrows_blank", "Space ← ↓ →"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " -> " + c.text);
        // Each case starts from the defaults, so directions it does not list are arrows and not
        // leftovers from the case before.
        gp::restoreDefaultBindings();
        for (const auto& [id, b] : c.bindings) {
            std::string action = id;
            // Splits the table's id into the two arguments setBinding takes: "Vertical-" becomes
            // action "Vertical" with negative set to true.
            const bool negative = action.ends_with("-");
            if (negative) action.pop_back();
            ASSERT_TRUE(gp::setBinding(action, negative, b));
        }
        EXPECT_EQ(ButtonIcon::spritePath(c.action, ButtonIcon::Device::Keyboard),
                  std::string("sprites/icons/") + c.file + ".svg");
        EXPECT_EQ(ButtonIcon::keyText(c.action), c.text);
        // Keeps two answers in step: words are wanted exactly when the chosen picture is a blank
        // one. If they drifted apart, a cap would be empty or written over its own drawing.
        EXPECT_EQ(ButtonIcon::needsLabel(c.action), std::string(c.file).ends_with("blank"));
    }
    EXPECT_TRUE(engine::assets().exists("sprites/icons/key_blank.svg"));
    EXPECT_TRUE(engine::assets().exists("sprites/icons/key_arrows_blank.svg"));

    // The directions keep the cluster of four small caps, each with its own key.
    icon.setAction("Move");
    // The bindings of the last case, Space for up, are still in force, which is why the first of
    // the four labels reads "Space".
    frames(1);
    EXPECT_NE(s.pictures[0]->sprite->name().find("icons/key_arrows_blank.svg"), std::string::npos);
    EXPECT_EQ(icon.labelTexts(), (std::vector<std::string>{"Space", "←", "↓", "→"}));
}

// The level's subtitle line: the stick (arrow keys) for the first of two signs and the action
// button for the last, hidden pictures for signs the line does not have, and a plate that comes
// and goes with the words.
TEST_F(ButtonIcons, TheSubtitleLineShowsTheRightKeysAndAPlateWhileItHasWords) {
    Subtitle s = makeSubtitle("", 2);
    // The icons get no action here. The dress has to assign one to each from the number of signs
    // in the line.
    for (Image* picture : s.pictures) picture->gameObject().AddComponent<ButtonIcon>();
    // The plate is a sibling of the text, not a child, so it is not among the pictures the text
    // places.
    engine::Object* plateObject =
        engine::Object::create("SubtitlePlate", nullptr, s.text->transform().parent());
    plateObject->AddComponent<RectTransform>();
    auto& plate = plateObject->AddComponent<Image>();
    auto& dress = s.text->gameObject().AddComponent<SubtitleDress>();
    dress.plate = &plate;
    struct Case {
        const char* text;
        std::vector<const char*> files;  // the pictures shown, in order
    };
    // All lines run in one scene, so each also checks that the last one leaves nothing behind:
    // picture 0 goes from arrows to space when two signs become one, and both pictures vanish when
    // there are none.
    const Case cases[] = {
        {"Hold <color=#00000000>$</color> to swim, press <color=#00000000>$</color> to confirm",
         {"icons/key_arrows.svg", "icons/key_space.svg"}},
        {"Press <color=#00000000>$</color>", {"icons/key_space.svg"}},
        {"Find the exit", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s.text->text = c.text;
        s.text->color.a = 1;
        frames(2);
        for (size_t i = 0; i < s.pictures.size(); ++i) {
            const bool shown = i < c.files.size();
            EXPECT_FLOAT_EQ(s.pictures[i]->color.a, shown ? 1.0f : 0.0f) << "picture " << i;
            if (shown) {
                ASSERT_TRUE(s.pictures[i]->sprite);
                EXPECT_NE(s.pictures[i]->sprite->name().find(c.files[i]), std::string::npos)
                    << s.pictures[i]->sprite->name();
            }
        }
        EXPECT_GT(plate.color.a, 0.2f) << "a plate behind the words";
        EXPECT_GT(plate.rectTransform()->rect().width, s.text->preferredSize().x);
    }
    s.text->color.a = 0.5f;
    frames(1);
    EXPECT_FLOAT_EQ(plate.color.a, dress.plateAlpha * 0.5f) << "it fades with the words";
    // The text's alpha is still 0.5, so it is the missing words and not a fade that must hide the
    // plate.
    s.text->text.clear();
    frames(1);
    EXPECT_FLOAT_EQ(plate.color.a, 0) << "no words, no plate";
    // The last sign is always the action button. With one sign, index 0 is both first and last,
    // and being last decides.
    EXPECT_EQ(SubtitleDress::actionFor(0, 2), "Move");
    EXPECT_EQ(SubtitleDress::actionFor(0, 1), "Submit");
}

// The line keeps away from the fish (at the top while it swims low), but below an open puzzle
// panel, whose countdown and title fill the top.
TEST_F(ButtonIcons, TheSubtitleLineMovesUpForALowFishButStaysBelowAPuzzlePanel) {
    Subtitle s = makeSubtitle("Find the exit", 0);
    // No plate is assigned, so moving the line has to work without one.
    s.text->gameObject().AddComponent<SubtitleDress>();
    engine::Object* cam = engine::Object::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    // orthographicSize is half the height of the view, so the picture spans -5 to 5 and the fish
    // at -4.5 is just above its lower edge.
    cam->AddComponent<engine::Camera>().orthographicSize = 5;
    engine::Object* fishRoot = engine::Object::create("#fish_zhuyu");
    fishRoot->transform().setPosition({0, -4.5f, 0});
    // The wrapper stays active throughout and only its child is switched, so whether a puzzle is
    // open has to be read from the panel inside it.
    engine::Object* wrapper = engine::Object::create("PuzzleWrapper", nullptr, s.text->transform().parent());
    engine::Object* panel = engine::Object::create("PairPuzzle", nullptr, &wrapper->transform());
    panel->SetActive(false);
    // An anchorMin.y of 1 ties the line to the top of its parent and 0 to the bottom.
    auto top = [&] { return s.text->GetComponent<RectTransform>()->anchorMin.y; };
    frames(1);
    EXPECT_FLOAT_EQ(top(), 1) << "a low fish sends the line up";
    panel->SetActive(true);
    frames(1);
    // The fish has not moved and is still low, so the open panel takes precedence over it. Closing
    // the panel then sends the line up again with no other change.
    EXPECT_FLOAT_EQ(top(), 0) << "under the open panel";
    panel->SetActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(top(), 1);
}

// The line moves to the top while the fish swims low in the picture, and back to the bottom once the
// fish is out of the picture (a camera tour shows something else).
TEST_F(ButtonIcons, TheSubtitleLineKeepsClearOfTheFishOnlyWhileTheFishIsInThePicture) {
    Subtitle s = makeSubtitle("Find the exit", 0);
    auto* rect = s.text->GetComponent<RectTransform>();
    s.text->gameObject().AddComponent<SubtitleDress>();
    engine::Object* cameraObject = engine::Object::create("Camera");
    cameraObject->AddComponent<engine::Camera>().orthographicSize = 5;
    engine::Object* fish = engine::Object::create("#fish_zhuyu");
    struct Case {
        const char* name;
        float fishY;  // world units; the picture shows -5 .. 5
        bool atTop;
    };
    // The order matters because the scene is kept: -4 sends the line up, and -9, beyond the lower
    // edge at -5, must bring it down again instead of leaving it where it was.
    const Case cases[] = {
        {"fish in the middle", 0, false},
        {"fish low in the picture", -4, true},
        {"fish below the picture", -9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fish->transform().setPosition({0, c.fishY, 0});
        frames(1);
        EXPECT_FLOAT_EQ(rect->anchorMin.y, c.atTop ? 1.0f : 0.0f);
    }
}

}  // namespace
}  // namespace input_test
