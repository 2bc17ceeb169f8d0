// The pause screen: the toggle around puzzles, transitions and open dialogs, and
// resuming back into the state the game was paused in.

#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "menus/ContinuController.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/PauseController.hpp"

namespace menus_test {
namespace {

// Builds a small canvas by hand, drives a PauseController by direct toggles or simulated presses,
// and checks the game state, the time scale and which objects are active. Tests call build() first
// and then write Const::gameState, because the controller decides from that global and from open
// dialogs. State and time scale are shared globals, so tests that loop over cases destroy the
// canvas and set the globals again between rows.
class PauseScreenTest : public MenuTest {
protected:
    /// "Canvas" with "Subtitle" and "PauseMenu" (panel "menu", dialogs "Restart" and "Exit", a pause
    /// button) and, when asked, an open "TreePuzzle" in the puzzle spots' wrapper.
    void build(bool withPuzzle) {
        canvas = Object::create("Canvas", &scene());
        subtitle = child(*canvas, "Subtitle");
        Object* pauseMenu = child(*canvas, "PauseMenu");
        panel = child(*pauseMenu, "menu");
        panel->SetActive(false);
        restart = child(*pauseMenu, "Restart");
        restart->SetActive(false);
        child(*pauseMenu, "Exit")->SetActive(false);
        button = child(*pauseMenu, "PauseButton");
        auto& b = button->AddComponent<engine::ui::Button>();
        puzzle = withPuzzle ? child(*child(*canvas, "PuzzleWrapper"), "TreePuzzle") : nullptr;
        pause = &pauseMenu->AddComponent<PauseController>();
        pause->pauseMenu = panel;
        pause->pauseButton = &b;
    }

    // These point into the tree build() makes, and each build() sets them again. After the canvas
    // is destroyed they must not be used until the next build().
    Object* canvas = nullptr;
    Object* subtitle = nullptr;
    Object* panel = nullptr;
    Object* restart = nullptr;
    Object* button = nullptr;
    Object* puzzle = nullptr;
    PauseController* pause = nullptr;
};

struct ToggleCase {
    const char* name;
    GameState state;
    bool dialogOpen;
    // True when this toggle does the pausing. The dialog row is already in gsPause, so it expects
    // false.
    bool pauses;
};

TEST_F(PauseScreenTest, ToggleRespectsStateAndOpenDialogs) {
    const ToggleCase cases[] = {
        {"game", gsGame, false, true},
        {"puzzle", gsPuzzle, false, true},
        {"transition", gsTransition, false, false},
        {"restart dialog open", gsPause, true, false},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.state == gsPuzzle);
        Const::gameState = c.state;
        restart->SetActive(c.dialogOpen);
        // An open dialog belongs to a game that is already paused, so that row starts with time
        // stopped.
        engine::Time::timeScale = c.dialogOpen ? 0.0f : 1.0f;
        pause->togglePause();
        // With a dialog open the left side is false whatever the state, matching that row's pauses
        // value.
        EXPECT_EQ(Const::gameState == gsPause && !c.dialogOpen, c.pauses);
        EXPECT_EQ(panel->activeSelf(), c.pauses);
        if (c.pauses) {
            EXPECT_EQ(pause->currentState, c.state);
            EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
            EXPECT_FALSE(subtitle->activeSelf());
            EXPECT_FALSE(button->activeSelf());
        }
        Object::DestroyImmediate(canvas);
        // The next build() runs before its row sets a state, so this keeps it from running under
        // gsPause.
        Const::gameState = gsGame;
    }
}

TEST_F(PauseScreenTest, PuzzleIsHiddenWhilePausedAndComesBack) {
    build(true);
    Const::gameState = gsPuzzle;
    pause->togglePause();
    EXPECT_FALSE(puzzle->activeSelf());
    // The hidden puzzle has to be remembered, as resuming must switch the same object back on.
    EXPECT_EQ(pause->currentPuzzle.get(), puzzle);
    frames(2);
    pause->togglePause();
    // Resuming goes back to the state held before the pause, here gsPuzzle and not simply gsGame.
    EXPECT_EQ(Const::gameState, gsPuzzle);
    EXPECT_TRUE(puzzle->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(subtitle->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
}

TEST_F(PauseScreenTest, GameTweensStopWhilePausedAndTheButtonFollowsTheState) {
    build(false);
    float value = 0;
    // setUpdate(true) makes the tween ignore the time scale, so a zero scale alone would not hold
    // it; the value stays put only if the tween itself is paused. The three frames must leave it
    // unfinished, or the later check for growth could not pass.
    engine::tween::to([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).setUpdate(true);
    frames(3);
    pause->togglePause();
    const float atPause = value;
    frames(10);
    EXPECT_FLOAT_EQ(value, atPause) << "every running tween pauses, real-time ones included";
    pause->togglePause();
    frames(3);
    EXPECT_GT(value, atPause);

    Const::gameState = gsTransition;
    // The state is written directly, so the button can only follow once a frame has run.
    frames(1);
    EXPECT_FALSE(button->activeSelf()) << "no pause during scripted sequences";
    Const::gameState = gsGame;
    frames(1);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(PauseScreenTest, BackResumesFromTheRowButNotWhileADialogTakesIt) {
    struct Case {
        const char* name;
        GameState state;
        bool dialogOpen;
        bool resumes;
    };
    const Case cases[] = {
        {"paused", gsPause, false, true},
        {"a dialog is open", gsPause, true, false},
        {"playing", gsGame, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(false);
        Const::gameState = gsGame;
        // Pausing through the controller, not by writing gsPause, gives it a state to return to.
        if (c.state == gsPause) pause->togglePause();
        restart->SetActive(c.dialogOpen);
        frames(1);
        press(InputType::button0Down);
        // For the dialog row both sides are false, as the game stays paused; for the playing row
        // both are true, as back leaves gsGame alone.
        EXPECT_EQ(Const::gameState == gsGame, c.state == gsGame || c.resumes);
        EXPECT_EQ(panel->activeSelf(), c.state == gsPause && !c.resumes);
        if (c.resumes) {
            EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
        }
        Object::DestroyImmediate(canvas);
        Const::gameState = gsGame;
        // The dialog row ends still paused, so its zero time scale would carry over into the next
        // row.
        engine::Time::timeScale = 1;
    }

    // The back press that closes a dialog is not a second back on the row.
    build(false);
    Const::gameState = gsGame;
    pause->togglePause();
    restart->SetActive(true);
    // This frame lets the controller see the dialog open. The dialog then closes just before the
    // press, as if that same press had closed it, so the first press keeps gsPause and the second
    // resumes.
    frames(1);
    restart->SetActive(false);
    press(InputType::button0Down);
    EXPECT_EQ(Const::gameState, gsPause);
    press(InputType::button0Down);
    EXPECT_EQ(Const::gameState, gsGame);
}

TEST_F(PauseScreenTest, ContinueResumesThroughPauseMenuAndHidesItself) {
    build(false);
    canvas->transform().find("PauseMenu")->gameObject().AddComponent<FakePause>();
    Object* resume = child(*canvas, "Continue");
    resume->AddComponent<ContinuController>().Active();
    auto* fake = canvas->transform().find("PauseMenu")->gameObject().GetComponent<FakePause>();
    // Exactly one call with false is expected, which shows that Continue goes through the
    // component on "PauseMenu".
    EXPECT_EQ(fake->calls, std::vector<bool>{false});
    EXPECT_FALSE(resume->activeSelf());
}

}  // namespace
}  // namespace menus_test
