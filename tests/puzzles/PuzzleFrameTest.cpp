// The puzzle spot: the prompt opening the panel, the kinds that win at once, the wrapper, the
// level part waiting on its puzzles, and the pause inside a puzzle.

#include "PuzzleFixture.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "fish/FishController.hpp"
#include "level/GamePlay.hpp"
#include "menus/PauseController.hpp"
#include "puzzles/TreePuzzleController.hpp"
#include "world/OpenTouchController.hpp"

namespace puzzles_test {
namespace {

using FrameTest = PuzzleTest;

// Checks what surrounds a puzzle rather than how it is solved: reaching a spot, opening and
// winning it, scaling its panel, finishing the level part and pausing. The tests start from the
// loaded showcase in gsGame and move a spot along through input events or by calling openPuzzle()
// and winPuzzle() directly. Const::gameState is the shared state that tells game, puzzle and pause
// apart.
TEST_F(FrameTest, ThePromptShowsNearTheSpotAndTheActionButtonOpensThePanel) {
    PuzzleController& s = spot("TreeSpot");
    Object* prompt = s.openButtonObject();
    ASSERT_NE(prompt, nullptr);
    auto* anim = prompt->GetComponent<engine::Animator>();
    EXPECT_EQ(anim->GetInteger("ButtonState"), 0);
    Object* fish = Object::Find("#fish_zhuyu/#fish_zhuyu");
    // Half a unit beside the spot is near enough for the prompt; the frames after it let the
    // animator change.
    fish->transform().setPosition(s.transform().position() + engine::Vec3{0.5f, 0, 0});
    frames(12);
    EXPECT_NE(anim->GetInteger("ButtonState"), 0);
    input(InputType::button1Down);
    EXPECT_EQ(Const::gameState, gsPuzzle);
    EXPECT_TRUE(s.puzzleObject.get()->activeSelf());
    frames(1);
    EXPECT_EQ(s.openButtonObject(), nullptr) << "the prompt is gone once the panel opened";
}

TEST_F(FrameTest, ALightPuzzleIsWonInTheCallThatOpensIt) {
    PuzzleController& s = spot("PairSpot");
    s.puzzleType = PuzzleControllerType::lightPuzzle;
    // With no panel object left, the win cannot come from play; two frames without input are
    // enough.
    s.puzzleObject = nullptr;
    ASSERT_TRUE(s.openPuzzle());
    frames(2);
    EXPECT_TRUE(s.isWin);
    EXPECT_EQ(Const::gameState, gsGame);
}

TEST_F(FrameTest, ScalingAPanelTwiceReusesItsWrapper) {
    Object* panel = spot("TreeSpot").puzzleObject.get();
    Object* wrapper = &panel->transform().parent()->gameObject();
    ASSERT_EQ(wrapper->name(), PuzzleController::wrapperName);
    PuzzleController::scalePuzzle(*panel, 1.5f);
    // The scale is set, not multiplied: 1.5 and then 2 leaves the wrapper at 2, not 3.
    PuzzleController::scalePuzzle(*panel, 2);
    EXPECT_EQ(&panel->transform().parent()->gameObject(), wrapper);
    EXPECT_EQ(wrapper->transform().localScale().x, 2);

    // Hangs directly under the canvas with no wrapper, so the first call has to create one and the
    // second has to find it again.
    Object* loose = Object::create("Loose", showcase_, &Object::Find("Canvas")->transform());
    PuzzleController::scalePuzzle(*loose, 1.5f);
    Object* made = &loose->transform().parent()->gameObject();
    EXPECT_EQ(made->name(), PuzzleController::wrapperName);
    EXPECT_NE(made, wrapper);
    PuzzleController::scalePuzzle(*loose, 1.25f);
    EXPECT_EQ(&loose->transform().parent()->gameObject(), made);
    EXPECT_EQ(made->transform().localScale().y, 1.25f);
}

TEST_F(FrameTest, APartWithPuzzlesCompletesOnlyAfterTheLastWin) {
    GamePlay* runner = GamePlay::find();
    ASSERT_NE(runner, nullptr);
    ASSERT_EQ(runner->currentPart, 1);
    // The wins are given directly, without opening the panels. Three of the four must leave part 1
    // in place; the frames after each win give the runner time to move on if it were going to.
    for (const char* name : {"TreeSpot", "PipeSpot", "PairSpot"}) {
        spot(name).winPuzzle();
        frames(3);
        EXPECT_EQ(runner->currentPart, 1) << "still waiting after " << name;
    }
    spot("ToadSpot").winPuzzle();
    frames(3);
    EXPECT_EQ(runner->currentPart, 2);
}

TEST_F(FrameTest, PausingInsideAPuzzleHidesItKeepsTheBlurAndResumesWhereItWas) {
    auto& tree = open<TreePuzzleController>("TreeSpot");
    ASSERT_TRUE(until([&] { return tree.acceptsInput(); }));
    // One right note puts the puzzle in the middle of a stage, so a restart during the pause would
    // show up in repeated().
    tap(tree.melody()[0]);
    ASSERT_EQ(tree.repeated(), 1);
    auto* pause = Object::Find("Canvas/PauseMenu")->GetComponent<PauseController>();
    frames(40);
    pause->togglePause();
    frames(2);
    EXPECT_EQ(Const::gameState, gsPause);
    EXPECT_FALSE(tree.gameObject().activeSelf()) << "the panel hides behind the pause screen";
    pause->setPause(false);
    frames(40);
    EXPECT_EQ(Const::gameState, gsPuzzle);
    EXPECT_TRUE(tree.gameObject().activeSelf());
    EXPECT_EQ(tree.repeated(), 1) << "the puzzle goes on from where it was";
    EXPECT_TRUE(tree.acceptsInput());
    EXPECT_TRUE(PuzzleController::puzzleBasePath() == "Canvas/PuzzleWrapper/");
    engine::DepthOfField* blur = Const::GetBlur();
    ASSERT_NE(blur, nullptr);
    EXPECT_TRUE(blur->active) << "the picture behind the puzzle stays blurred";
    EXPECT_LT(blur->focusDistance, 1);
}

}  // namespace
}  // namespace puzzles_test
