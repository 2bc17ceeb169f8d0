// The melody tree: stages of growing length, the reset on a wrong leaf, the hints, the win.

#include <set>

#include "PuzzleFixture.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Image.hpp"
#include "puzzles/TreePuzzleController.hpp"

namespace puzzles_test {
namespace {

// Plays the melody tree by touch and reads its state from the sprites, the subtitle and the
// controller's counters. A round is listen(), which waits until the melody has ended, and then
// answer(), which taps its leaves in order; they cannot be swapped, as the tree takes no input
// while it plays. A full right answer leads to the next stage, a wrong leaf back to stage 0 with a
// new melody.
class TreeTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        tree = &open<TreePuzzleController>("TreeSpot");
    }
    void listen() {
        ASSERT_TRUE(until([&] { return tree->acceptsInput(); })) << "the melody ends";
    }
    /// Repeats the current melody by touch.
    void answer() {
        // Loops over a copy, because the last right tap moves the tree to its next stage and can
        // replace the melody while the loop is still on it.
        for (int32_t leaf : std::vector<int32_t>(tree->melody())) tap(leaf);
    }
    const std::shared_ptr<engine::Sprite>& spriteOf(int leaf) {
        return tree->leaves[static_cast<size_t>(leaf)].get()->GetComponent<engine::ui::Image>()->sprite;
    }
    std::string key(const std::string& k) { return Const::textLookup ? Const::textLookup(k) : k; }

    TreePuzzleController* tree = nullptr;
};

TEST_F(TreeTest, AFullGamePlaysGrowingMelodiesOfDistinctLeavesAndOpensTheGate) {
    EXPECT_EQ(Const::gameState, gsPuzzle);
    EXPECT_FALSE(tree->acceptsInput()) << "the player listens first";
    EXPECT_EQ(subtitle(), key(TreePuzzleController::texts()[0]));
    // Before the first note nothing is lit; a note lights its leaf for a while.
    frames(30);
    for (int i = 0; i < TreePuzzleController::kLeaves; ++i) EXPECT_NE(spriteOf(i), tree->highlightSprite);
    // Together with the 30 frames above, this lands inside the first note, while its leaf is still
    // lit.
    frames(20);
    EXPECT_EQ(spriteOf(tree->melody()[0]), tree->highlightSprite);

    int releases = 0;
    for (size_t length : {3u, 4u, 5u}) {
        listen();
        ASSERT_EQ(tree->melody().size(), length);
        // A set drops duplicates, so its size equals the length only if no leaf occurs twice.
        EXPECT_EQ(std::set<int32_t>(tree->melody().begin(), tree->melody().end()).size(), length)
            << "no repeats";
        answer();
        releases += static_cast<int>(length);
    }
    EXPECT_EQ(releases, 12);
    frames(1);
    EXPECT_FALSE(tree->acceptsInput());
    EXPECT_EQ(subtitle(), key(""));
    for (int i = 0; i < TreePuzzleController::kLeaves; ++i)
        EXPECT_EQ(spriteOf(i), tree->highlightSprite) << "the tree glows";

    PuzzleController& s = spot("TreeSpot");
    ASSERT_TRUE(until([&] { return s.isWin; }, 200));
    EXPECT_FALSE(s.puzzleObject.get()->activeSelf());
    EXPECT_EQ(Const::gameState, gsGame);
    EXPECT_NE(MenuInput::inst().touchScheme(), TouchScheme::Interact) << "the panel gave the touch back";
    auto* wall = Object::Find("RootWall")->GetComponent<engine::Collider2D>();
    EXPECT_FALSE(wall->enabled()) << "the reward opened the way";
}

TEST_F(TreeTest, AWrongLeafDarkensTheTreeAndStartsAgainFromTheFirstStage) {
    listen();
    answer();
    listen();
    ASSERT_EQ(tree->stage(), 1);
    EXPECT_EQ(tree->shuzhi.get()->GetComponent<engine::ui::Image>()->sprite, tree->shuzhi_light);
    // The leaf after the right one; the modulo wraps the last leaf to 0, so the index stays valid.
    int32_t wrong = (tree->melody()[0] + 1) % TreePuzzleController::kLeaves;
    tap(wrong);
    EXPECT_EQ(tree->stage(), 0);
    EXPECT_EQ(tree->melody().size(), 3u) << "a fresh first-stage melody";
    EXPECT_EQ(tree->shuzhi.get()->GetComponent<engine::ui::Image>()->sprite, tree->shuzhi_black);
    for (int i = 0; i < TreePuzzleController::kLeaves; ++i) EXPECT_EQ(spriteOf(i), tree->blackSprite);
    EXPECT_EQ(subtitle(), key(TreePuzzleController::texts()[0]));

    // The second wrong answer gives the plainer hint; later ones change nothing.
    for (int mistake = 2; mistake <= 3; ++mistake) {
        // A mistake starts a new melody, which has to end before the next tap, and the wrong leaf
        // is picked from that new melody.
        listen();
        tap((tree->melody()[0] + 1) % TreePuzzleController::kLeaves);
        EXPECT_EQ(tree->wrongAnswers(), mistake);
        EXPECT_EQ(subtitle(), key(TreePuzzleController::texts()[1]));
    }
}

TEST_F(TreeTest, TheLeafSelectedAtTheReleaseIsJudgedAndL2WinsAtOnce) {
    listen();
    int32_t first = tree->melody()[0];
    // Adding kLeaves before the modulo keeps the result from going negative: for first = 0 it
    // gives the last leaf, from which Right has to wrap to 0.
    int32_t before = (first + TreePuzzleController::kLeaves - 1) % TreePuzzleController::kLeaves;
    // Press on the leaf before the right one, step right with the button down, release.
    input(InputType::button1Down, before);
    input(InputType::Right);
    EXPECT_EQ(tree->selected(), first);
    input(InputType::button1Up);
    EXPECT_EQ(tree->repeated(), 1) << "the right note";
    EXPECT_EQ(tree->stage(), 0);

    // The tree is only one note into its first stage here, so the win comes from the button and
    // not from a finished melody.
    input(InputType::buttonL2);
    EXPECT_FALSE(tree->acceptsInput());
    EXPECT_TRUE(until([&] { return spot("TreeSpot").isWin; }, 200));
}

}  // namespace
}  // namespace puzzles_test
