// The pause menu's confirm dialogs: the second answer goes back to the pause row,
// the first restarts the level or leaves it; all of it while game time stands still.

#include "core/GameDataManager.hpp"
#include "menus/MenuConfirmController.hpp"
#include "menus/MenuFixture.hpp"

namespace menus_test {
namespace {

// Drives the pause row and its two dialogs through real button events. Tests open a dialog with
// open, answer it and then look at the focus, the scene chosen and the global state.
class ConfirmDialogTest : public MenuTest {
protected:
    /// "PauseMenu" with the pause row "menu" (holding "ui_o" and "ui_x") and the dialogs "Restart"
    /// and "Exit" (answers "Item1" and "Item2" and a "FocusBack"); the level's manager at level 2.
    void SetUp() override {
        MenuTest::SetUp();
        pauseMenu = Object::create("PauseMenu", &scene());
        pauseMenu->AddComponent<FakePause>();
        restart = dialog("Restart", mtMenuRestart);
        exit = dialog("Exit", mtMenuExit);
        // Item 1 (index 1) resumes; the dialogs sit on either side of it.
        pauseRow = &row(3, {&restart->gameObject(), nullptr, &exit->gameObject()}, true, pauseMenu, "menu");
        Object* uiO = child(pauseRow->gameObject(), "ui_o");
        uiO->transform().setPosition(Vec3{960, 100, 0});
        Object* uiX = child(pauseRow->gameObject(), "ui_x");
        // The back prompt starts out transparent, so finding it opaque later shows that it was
        // faded in.
        image(*uiX).color.a = 0;
        child(*uiX, "label")->AddComponent<engine::ui::Text>().color.a = 0;
        // Row and dialogs refer to each other. The row needs the dialog objects when it is built,
        // so the way back is filled in afterwards.
        restart->mainMenu = &pauseRow->gameObject();
        exit->mainMenu = &pauseRow->gameObject();

        Object* manager = Object::create("GameDataManager", &scene());
        // Kept inactive until levelNumber is set, so the manager wakes with the right level. The
        // number counts from 0: 1 stands for the second level, and a restart leads to "level2".
        manager->SetActive(false);
        manager->AddComponent<GameDataManager>().levelNumber = 1;
        manager->SetActive(true);
        frames(1);
        // Stopped only after the frame that lets the objects start. Everything a test waits for
        // afterwards has to run on unscaled time.
        engine::Time::timeScale = 0;  // paused
    }

    MenuConfirmController* dialog(const char* name, MenuType type) {
        Object* o = Object::create(name, &scene(), &pauseMenu->transform());
        // Inactive before the component is added, so that type is set by the time the dialog first
        // wakes. It stays hidden until the pause row opens it.
        o->SetActive(false);
        addItems(*o, 2, 400);
        child(*o, "FocusBack");
        auto& d = o->AddComponent<MenuConfirmController>();
        d.type = type;
        return &d;
    }

    /// Confirms the row's item that holds the dialog and waits for the dialog to take the focus.
    void open(int item) {
        // Picks the item directly, without stick moves: 0 is the restart dialog and 2 the exit
        // dialog. The 0.6 s below outlast the 0.4 s before the dialog takes the focus.
        pauseRow->currentIndex = item;
        press(InputType::button1Down);
        seconds(0.6f);
    }
    // Opacity of an answer's mark, the image on the first child of its node. The node needs that
    // child with an Image on it, as nothing is checked here.
    static float alphaOf(MenuConfirmController& d, int answer) {
        return d.nodes[static_cast<size_t>(answer)]
            ->transform()
            .child(0)
            ->gameObject()
            .GetComponent<engine::ui::Image>()
            ->color.a;
    }

    Object* pauseMenu = nullptr;
    MenuMainController* pauseRow = nullptr;
    MenuConfirmController* restart = nullptr;
    MenuConfirmController* exit = nullptr;
};

TEST_F(ConfirmDialogTest, OpensOnTheSecondAnswerRaisedAndFadedIn) {
    open(0);
    EXPECT_TRUE(restart->gameObject().activeSelf());
    EXPECT_FALSE(exit->gameObject().activeSelf());
    ASSERT_TRUE(restart->isInFocus) << "0.4 s after the confirm, on real time while paused";
    EXPECT_EQ(restart->currentIndex, 1);
    EXPECT_FLOAT_EQ(restart->focusBack->transform().position().x, 400);
    seconds(0.6f);
    Object* uiO =
        pauseRow->transform().find("ui_o") ? &pauseRow->transform().find("ui_o")->gameObject() : nullptr;
    ASSERT_TRUE(uiO);
    // SetUp placed it at 100, so the row has raised it by 50 while the dialog is open.
    EXPECT_NEAR(uiO->transform().position().y, 150, 1e-3f);
    EXPECT_FLOAT_EQ(imageAt(pauseRow->gameObject(), "ui_x")->color.a, 1);
    EXPECT_EQ(MenuInput::inst().stackTouchSchemes.back(), TouchScheme::Focus);
    EXPECT_EQ(MenuInput::inst().touchObjects.back().size(), 2u) << "the dialog's answers are the touch group";
}

TEST_F(ConfirmDialogTest, TheAnswers) {
    struct Case {
        const char* name;
        bool restartDialog;
        std::vector<InputType> moves;
        int answer;
        const char* scene;  // empty: back to the pause row
    };
    // The dialog opens on answer 1. Left then Right comes back to it, and Left twice stays on
    // answer 0, since the choice does not wrap round.
    const Case cases[] = {
        {"restart, confirmed at once: the second answer", true, {}, 1, ""},
        {"restart, first answer", true, {InputType::Left}, 0, "level2"},
        {"exit, second answer", false, {InputType::Left, InputType::Right}, 1, ""},
        {"exit, first answer", false, {InputType::Left, InputType::Left}, 0, "LevelSelectScene2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Google Test has already run SetUp, so each pass first takes that scene down and builds
        // another; the last one is left for the framework's own TearDown.
        TearDown();
        SetUp();
        MenuConfirmController& d = c.restartDialog ? *restart : *exit;
        Object* bgm = Object::create("BGM", &scene());
        bgm->AddComponent<engine::AudioSource>().playOnAwake = false;
        Const::canBlossomFlower = false;
        // Kept so that a restart can be recognised by identity: it puts another progress object in
        // place, while the other answers keep this one with its 3 blossoms.
        auto before = GameSaveData::current.levelTempData;
        before->maxFlowerBlossom = 3;

        open(c.restartDialog ? 0 : 2);
        ASSERT_TRUE(d.isInFocus);
        for (InputType move : c.moves) press(move);
        EXPECT_EQ(d.currentIndex, c.answer);
        press(InputType::button1Down);
        EXPECT_FALSE(d.isInFocus);
        // Long enough for both outcomes: the music fade and scene change, or the 0.5 s after which
        // the dialog hides.
        seconds(1.2f);

        // One flag decides the checks below. The first answer leaves the pause, so time runs
        // again, flowers may blossom and the music goes; the second returns to the row with time
        // still stopped.
        bool acted = *c.scene != '\0';
        EXPECT_EQ(Const::nextSceneName, c.scene);
        EXPECT_EQ(pauseRow->isMainMenu, !acted);
        EXPECT_EQ(pauseRow->gameObject().activeSelf(), !acted);
        EXPECT_EQ(Const::canBlossomFlower, acted);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, acted ? 1.0f : 0.0f);
        EXPECT_EQ(Object::Find("BGM") == nullptr, acted) << "the music fades out and goes with the level";
        bool fresh = GameSaveData::current.levelTempData != before;
        EXPECT_EQ(fresh, acted && c.restartDialog) << "only a restart drops the level's progress";
        if (fresh) {
            EXPECT_EQ(GameSaveData::current.levelTempData->maxFlowerBlossom, 0);
        }
        if (!acted) {
            EXPECT_FALSE(d.gameObject().activeSelf()) << "hidden 0.5 s after the row took the focus";
        }
    }
}

TEST_F(ConfirmDialogTest, LeftOnTheFirstAnswerKeepsItButFadesItsMark) {
    open(0);
    press(InputType::Left);
    seconds(0.5f);
    // Set opaque by hand so that the fade has something to take away. The next Left cannot move
    // the choice any further but must still fade the mark to 0.
    restart->nodes[0]->transform().child(0)->gameObject().GetComponent<engine::ui::Image>()->color.a = 1;
    press(InputType::Left);
    EXPECT_EQ(restart->currentIndex, 0);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(alphaOf(*restart, 0), 0);
    EXPECT_FLOAT_EQ(restart->focusBack->transform().position().x, 200);
}

TEST_F(ConfirmDialogTest, BackingOutReturnsToThePauseRow) {
    open(2);
    press(InputType::button0Down);
    EXPECT_FALSE(exit->isInFocus);
    EXPECT_TRUE(pauseRow->isMainMenu);
    // Covers the 0.5 s for which the dialog stays visible after the row has the focus again.
    seconds(0.7f);
    EXPECT_FALSE(exit->gameObject().activeSelf());
    EXPECT_TRUE(Const::nextSceneName.empty());
}

// The back prompt ("Esc  Back") shows whenever the pause row is open: when the pause opens it,
// and again when a dialog hands the focus back (the dialog's own fade-out must not win).
TEST_F(ConfirmDialogTest, ThePauseRowShowsItsBackPrompt) {
    Object& row = pauseRow->gameObject();
    auto* label = row.transform().find("ui_x/label")->gameObject().GetComponent<engine::ui::Text>();
    // Switching the row off and on repeats what happens when the pause opens it, so the prompt has
    // to fade in on activation alone.
    row.SetActive(false);
    row.SetActive(true);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(imageAt(row, "ui_x")->color.a, 1);
    EXPECT_FLOAT_EQ(label->color.a, 1);
    open(2);
    EXPECT_FLOAT_EQ(imageAt(row, "ui_x")->color.a, 1) << "back leaves the dialog too";
    press(InputType::button0Down);
    // Waits out the dialog's own fade, which would show here as a transparent prompt if it ended
    // last.
    seconds(0.7f);
    ASSERT_TRUE(pauseRow->isMainMenu);
    EXPECT_FLOAT_EQ(imageAt(row, "ui_x")->color.a, 1);
    EXPECT_FLOAT_EQ(label->color.a, 1);
}

TEST_F(ConfirmDialogTest, ATapOnTheFirstAnswerRestartsWithoutMusic) {
    open(0);
    // The dialog opens with answer 1 in focus, yet the restart follows, so the second argument
    // names the tapped answer. With no "BGM" object in the scene there is no music to fade, and
    // 0.2 s are enough for the scene to be named.
    press(InputType::button1Down, 0);
    seconds(0.2f);
    EXPECT_EQ(Const::nextSceneName, "level2");
}

}  // namespace
}  // namespace menus_test
