// The title menu's video panel: opening takes the focus from the title row (or
// the page set that had it) and plays the trailer; each way of closing gives
// the focus back, with or without the click sound.

#include "engine/audio/AudioClip.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/VideoController.hpp"

namespace menus_test {
namespace {

// Builds a title row and a video panel by hand, drives them with single input events and timed
// waits, and checks who holds the focus at each stage. build() wires the objects and hands the row
// to the controller, open() presses Down and waits out the opening, and waitForClose() waits out
// the closing. The waits are computed from the controller's own swimTime and changeTime, so they
// follow when those change. VideoController::isVideoState is static, so it is shared by the panels
// that a looping test builds one after the other.
class VideoPanelTest : public MenuTest {
protected:
    // The order matters: the page set must exist before the row, which takes its object for slot
    // 1, and the row before the controller, which receives it as menuMainController. Without
    // pages, slot 1 stays null.
    void build(bool withPages = false) {
        if (withPages) {
            pageSet = &pages(2);
            pageSet->gameObject().SetActive(true);
        }
        // The pages sit in the slot of the highlighted item, so the row hands its focus to them.
        menu = &row(4, {nullptr, pageSet ? &pageSet->gameObject() : nullptr, nullptr, nullptr});
        menu->aus->clip = engine::assets().load<engine::AudioClip>("audio/bloop.json");
        ASSERT_TRUE(menu->aus->clip);

        Object* o = Object::create("VideoMenu", &scene());
        // The object stays inactive while its parts are added and is switched on only after the
        // last reference is set, so that the controller does not start with half of them null.
        o->SetActive(false);
        auto& v = o->AddComponent<VideoController>();
        Object* panelObject = child(*o, "Panel");
        v.videoPlayerButton = &panelObject->AddComponent<engine::ui::Button>();
        border = &image(*child(*panelObject, "FocusBorder"));
        Object* surface = child(*panelObject, "Surface");
        v.showPicture = &surface->AddComponent<engine::ui::RawImage>();
        v.sound = &image(*child(*panelObject, "Sound"));
        v.on_off = &image(*child(*panelObject, "OnOff"));
        Object* playerObject = child(*o, "Player");
        player = &playerObject->AddComponent<engine::VideoPlayer>();
        player->playOnAwake = false;
        player->movie = std::make_shared<engine::Movie>();
        player->movie->length = 30;
        v.videoPlayer = player;
        v.audioSource = &playerObject->AddComponent<engine::AudioSource>();
        v.soundImage = &image(*child(*panelObject, "SoundImage"));
        v.close = engine::assets().load<engine::Sprite>("sprites/icons/key_x.svg");
        v.open = engine::assets().load<engine::Sprite>("sprites/icons/key_c.svg");
        fish = child(*o, "Fish");
        // Tests measure the swim from this x: after the first leg the fish is expected at 1600 +
        // pos1.x, after a full close at 1600 + pos1.x + pos2.x + pos3.x.
        fish->transform().setPosition(Vec3{1600, 300, 0});
        v.fishImage = &image(*fish);
        v.focusBack_1 = &image(*child(*o, "FocusBack1"));
        v.focusBack_2 = &image(*child(*o, "FocusBack2"));
        // Both prompts start fully transparent, image and label alike, so an alpha of 1 later
        // shows that the controller has faded them in.
        for (const char* name : {"ui_close", "ui_sound"}) {
            Object* prompt = child(*o, name);
            image(*prompt).color.a = 0;
            child(*prompt, "label")->AddComponent<engine::ui::Text>().color.a = 0;
            (std::string(name) == "ui_close" ? v.ui_close : v.ui_sound) = prompt;
        }
        v.menuMainController = menu;
        panelObject->SetActive(false);
        o->SetActive(true);
        video = &v;
        frames(1);
    }

    Object& panel() const { return video->videoPlayerButton->gameObject(); }
    // Reads whether the row's source is still playing, so one click stays visible until it ends or
    // is stopped. A test that wants to hear the next click calls aus->Stop() first.
    bool clicked() const { return menu->aus->isPlaying(); }
    // The swim comes first, then the surface fade, with 0.2 s to spare; afterwards the trailer
    // plays and the controller takes input again.
    void open() {
        press(InputType::Down);
        seconds(video->swimTime + video->changeTime + 0.2f);
    }
    // The surface fade, then the swim back (twice the swim time) and the return swim.
    void waitForClose() { seconds(video->changeTime + 3 * video->swimTime + 0.2f); }

    MenuMainController* menu = nullptr;
    TestPages* pageSet = nullptr;
    VideoController* video = nullptr;
    engine::VideoPlayer* player = nullptr;
    engine::ui::Image* border = nullptr;
    Object* fish = nullptr;
};

TEST_F(VideoPanelTest, DownOpensThePanelAndPlaysTheTrailerWhileTheRowWaits) {
    build();
    press(InputType::Up);
    EXPECT_FALSE(VideoController::isVideoState) << "Up while closed does nothing";
    EXPECT_FALSE(clicked());

    press(InputType::Down);
    EXPECT_TRUE(VideoController::isVideoState);
    EXPECT_TRUE(video->isAnim);
    EXPECT_TRUE(clicked());
    EXPECT_FALSE(menu->isMainMenu) << "the row stops reading input";
    EXPECT_TRUE(video->mIsMainMenu);
    EXPECT_FALSE(video->focusBack_1->gameObject().activeSelf());
    menu->aus->Stop();
    // Stops between the two phases, 0.1 s past the swim, when the fish has arrived but the fade is
    // still running.
    seconds(video->swimTime + 0.1f);
    EXPECT_NEAR(fish->transform().position().x, 1600 + video->pos1.x, 1);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_FALSE(player->isPlaying()) << "the trailer waits for the surface";
    seconds(video->changeTime + 0.1f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(video->isAnim);
    EXPECT_FALSE(fish->activeSelf());
    EXPECT_FLOAT_EQ(video->showPicture->color.a, 1);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(video->ui_close->GetComponent<engine::ui::Image>()->color.a, 1) << "prompts shown";

    press(InputType::Down);
    EXPECT_FALSE(clicked()) << "Down while the panel is up does nothing";
    EXPECT_FALSE(video->isAnim);
}

TEST_F(VideoPanelTest, EachCloseGivesTheRowItsFocusBackOnFocusIndex) {
    struct Case {
        const char* name;
        InputType input;
        bool click;
    };
    const Case cases[] = {
        {"Up", InputType::Up, true},
        {"back button", InputType::button0Down, true},
        {"cancel button", InputType::button2Down, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        open();
        ASSERT_TRUE(player->isPlaying());
        // Puts the row on its last item, so the check against focusIndex below can show that
        // closing resets the index.
        menu->currentIndex = 3;
        menu->aus->Stop();
        press(c.input);
        EXPECT_EQ(clicked(), c.click);
        EXPECT_TRUE(video->isAnim);
        EXPECT_TRUE(player->isPaused());
        press(InputType::Down);
        EXPECT_TRUE(panel().activeSelf()) << "input is ignored while the panel closes";
        waitForClose();
        EXPECT_FALSE(panel().activeSelf());
        EXPECT_FALSE(VideoController::isVideoState);
        EXPECT_FALSE(video->isAnim);
        EXPECT_FALSE(video->isClick);
        EXPECT_TRUE(menu->isMainMenu);
        EXPECT_EQ(menu->currentIndex, menu->focusIndex);
        EXPECT_TRUE(video->focusBack_1->gameObject().activeSelf());
        EXPECT_FALSE(video->focusBack_2->gameObject().activeSelf());
        EXPECT_NEAR(fish->transform().position().x, 1600 + video->pos1.x + video->pos2.x + video->pos3.x, 1);
        EXPECT_EQ(fish->transform().localScale(), Vec3(-1, -1, -1));
        // Both are removed at once, so the next case's build() starts with no older row or panel
        // left to hear its input.
        Object::DestroyImmediate(&video->gameObject());
        Object::DestroyImmediate(&menu->gameObject());
    }
}

// Back pressed while the panel is still opening, once or again while it closes: one back
// closes the trailer, and the row takes input again afterwards.
TEST_F(VideoPanelTest, BackWhileThePanelOpensClosesItOnceAndTheRowTakesInputAgain) {
    struct Case {
        const char* name;
        float firstBack;   // seconds after Down
        float secondBack;  // seconds after the first; negative: no second press
    };
    const Case cases[] = {
        {"during the swim", 0.1f, -1},
        {"twice during the swim", 0.1f, 0.1f},
        {"during the fade", 0.0f, 0.0f},
        {"once open, then while closing", 2.0f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        press(InputType::Down);
        // The fade case has to land just past the swim, whatever swimTime is, so its wait is
        // computed and its firstBack of 0 goes unused. The other cases use their fixed delay:
        // "twice during the swim" presses at 0.1 s and again about 0.1 s later.
        seconds(c.name == std::string("during the fade") ? video->swimTime + 0.1f : c.firstBack);
        press(InputType::button0Down);
        // Zero is a real second press with no wait in between, so only a negative value means
        // none.
        if (c.secondBack >= 0) {
            seconds(c.secondBack);
            press(InputType::button0Down);
        }
        // Allows for a full opening followed by a full close, so the checks hold wherever in the
        // opening the back came.
        seconds(video->swimTime + video->changeTime + 0.3f);
        waitForClose();
        EXPECT_FALSE(panel().activeSelf());
        EXPECT_FALSE(VideoController::isVideoState);
        EXPECT_FALSE(video->isAnim);
        EXPECT_TRUE(menu->isMainMenu);
        const int before = menu->currentIndex;
        press(InputType::Right);
        EXPECT_EQ(menu->currentIndex, before + 1) << "the row moves again";
        Object::DestroyImmediate(&video->gameObject());
        Object::DestroyImmediate(&menu->gameObject());
    }
}

TEST_F(VideoPanelTest, APageSetLosesItsFocusWhileThePanelPlays) {
    build(true);
    // Moves the focus to the pages before the panel opens; the wait lets them take it.
    menu->setMenuFocus(false);
    seconds(0.6f);
    ASSERT_TRUE(pageSet->isInFocus);
    open();
    EXPECT_FALSE(pageSet->isInFocus);
    EXPECT_FALSE(video->mIsMainMenu);
    press(InputType::button2Down);
    waitForClose();
    EXPECT_TRUE(pageSet->isInFocus);
    EXPECT_FALSE(menu->isMainMenu) << "the row keeps out of it when it had no focus";
}

TEST_F(VideoPanelTest, SoundToggleAndStoreLinkWorkOnlyWithThePanelUp) {
    build();
    std::vector<std::string> opened;
    // Catches the launch and notes its last argument. The lambda holds a reference to the local
    // list, so the launcher must be cleared before the test returns.
    engine::device::setLauncher([&opened](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    auto& music = Object::create("BGM", &scene())->AddComponent<engine::AudioSource>();
    music.volume = 0.7f;
    video->audioSource->clip = engine::assets().load<engine::AudioClip>("audio/trailer_music.json");
    ASSERT_TRUE(video->audioSource->clip);
    video->AudioSound();
    EXPECT_TRUE(video->isOpen) << "closed panel: no toggle";
    open();
    seconds(0.6f);
    EXPECT_TRUE(video->audioSource->isPlaying()) << "the trailer has a soundtrack";
    // A fifth of the starting volume: 0.7 * 0.2 = 0.14.
    EXPECT_NEAR(music.volume, 0.14f, 0.01f) << "the menu music steps back under it";
    press(InputType::button3Down);
    EXPECT_FALSE(video->isOpen);
    EXPECT_EQ(video->soundImage->sprite, video->close);
    EXPECT_FLOAT_EQ(video->audioSource->volume, 0);
    press(InputType::button3Down);
    EXPECT_EQ(video->soundImage->sprite, video->open);
    EXPECT_FLOAT_EQ(video->audioSource->volume, 1);

    video->JumpToStore();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], video->storeUrl);
    EXPECT_TRUE(engine::device::isOpenableURL(video->storeUrl));
    engine::device::setLauncher({});

    press(InputType::button2Down);
    EXPECT_FALSE(video->audioSource->isPlaying()) << "the soundtrack stops with the picture";
    waitForClose();
    EXPECT_NEAR(music.volume, 0.7f, 0.01f);
    open();
    // Unlike the closes by input, this one is complete when the call returns, so no wait precedes
    // the checks.
    video->CloseWindow();
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(VideoController::isVideoState);
    EXPECT_TRUE(menu->isMainMenu);
}

}  // namespace
}  // namespace menus_test
