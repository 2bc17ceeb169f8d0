// The water pipes: the selection's walk over the grid, the touch numbering, the shuffle, the
// quarter turns, lines lighting only when every piece on them is right, the mended flower.

#include <cmath>

#include "PuzzleFixture.hpp"
#include "puzzles/WaterPipeController.hpp"

namespace puzzles_test {
namespace {

using Pipes = WaterPipeController;

// Checks the pipe grid first as plain index arithmetic and then in the opened panel. The nodes lie
// in rows of five; the corners 0, 4, 20 and 24 and the centre 12 are fixed, so the selection
// passes over them and the touch objects number only the others. In the panel a release turns the
// selected piece by 90 degrees and has the lines tested. setAngle() only writes the rotation, so
// the tests prepare the angles with it and finish with a real turn.
TEST(PipeGrid, TheSelectionWalksColumnsAndTheIndexOrderSkippingFixedPieces) {
    struct Case {
        int32_t (*move)(int32_t);
        int32_t from, to;
        const char* what;
    };
    // A step that lands on a fixed node goes on: up from 5 reaches 0, wraps to 20 and ends on 15;
    // right from 23 passes 24 and 0 and ends on 1.
    for (const Case& c : {Case{&Pipes::moveUp, 1, 21, "up from the top row wraps"},
                          Case{&Pipes::moveUp, 5, 15, "up skips 0 and 20"},
                          Case{&Pipes::moveUp, 17, 7, "up skips the centre"},
                          Case{&Pipes::moveDown, 19, 9, "down skips 24 and 4"},
                          Case{&Pipes::moveDown, 7, 17, "down skips the centre"},
                          Case{&Pipes::moveDown, 22, 2, "down from the bottom row wraps"},
                          Case{&Pipes::moveLeft, 1, 23, "left from the first wraps"},
                          Case{&Pipes::moveLeft, 13, 11, "left skips the centre"},
                          Case{&Pipes::moveRight, 23, 1, "right from the last wraps"},
                          Case{&Pipes::moveRight, 3, 5, "right skips 4"}})
        EXPECT_EQ(c.move(c.from), c.to) << c.what;
    // The node is the touch number plus the fixed nodes before it: touch 10 has 0, 4 and 12 before
    // its node, hence 13; touch 19 also has 20, hence 23.
    for (auto [k, node] : {std::pair{0, 1}, {3, 5}, {9, 11}, {10, 13}, {19, 23}})
        EXPECT_EQ(Pipes::touchToNode(k), node) << "touch object " << k;
}

class PipeTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        pipes = &open<WaterPipeController>("PipeSpot");
    }
    Object* node(int i) { return pipes->nodes[static_cast<size_t>(i)].get(); }
    float angle(int i) { return node(i)->transform().localRotation(); }
    void setAngle(int i, float a) { node(i)->transform().setLocalRotation(a); }
    /// The touch object of grid node i (the movable nodes in index order).
    static int touchOf(int i) {
        // Counts the movable nodes before i, so i itself must be movable. For node 8 the nodes 0
        // and 4 drop out, which gives 6.
        int k = 0;
        for (int n = 0; n < i; ++n) k += Pipes::isFixed(n) ? 0 : 1;
        return k;
    }
    bool overlayShown(const engine::Handle<Object>& o) { return o.get()->activeSelf(); }

    WaterPipeController* pipes = nullptr;
};

TEST_F(PipeTest, PiecesStartAQuarterOrAHalfTurnOffOrRightAndFourTurnsComeBack) {
    for (int i = 0; i < Pipes::kNodes; ++i) {
        float a = std::fmod(angle(i), 360.0f);
        if (Pipes::isFixed(i))
            EXPECT_EQ(a, 0) << i;
        else
            EXPECT_TRUE(a == 0 || a == 90 || a == 180) << "node " << i << " at " << a;
    }
    for (const auto* o :
         {&pipes->redPipe, &pipes->bluePipe, &pipes->greenPipe, &pipes->yellowPipe, &pipes->allFinish})
        EXPECT_FALSE(overlayShown(*o)) << "no line is tested before the first turn";

    // A known start instead of the shuffled one: 180 becomes 270 after one tap and 360, right
    // again, after two.
    setAngle(6, 180);
    tap(touchOf(6));
    EXPECT_EQ(pipes->selected(), 6);
    EXPECT_FALSE(pipes->inPlace(6));
    tap(touchOf(6));
    EXPECT_TRUE(pipes->inPlace(6)) << "a half turn off takes two turns";
    for (int t = 0; t < 4; ++t) tap(touchOf(6));
    EXPECT_TRUE(pipes->inPlace(6)) << "four turns bring a piece back";
}

TEST_F(PipeTest, ALineLightsOnlyWhenEveryPieceOnItIsRight) {
    for (int i = 0; i < Pipes::kNodes; ++i)
        if (!Pipes::isFixed(i)) setAngle(i, 90);
    // Red runs through 3, 7 and 8; put 3 and 8 right, then the last one with the keyboard.
    setAngle(3, 0);
    // One turn short, so that the tap brings it to 360 and also has the lines tested.
    setAngle(8, 270);
    tap(touchOf(8));
    EXPECT_FALSE(overlayShown(pipes->redPipe)) << "7 is still off";
    setAngle(7, 270);
    // Pressed on 8, moved to 7, released there: the turn goes to the piece selected at the
    // release, so 7 goes from 270 to 360 and 8 stays right.
    input(InputType::button1Down, touchOf(8));
    input(InputType::Left);
    EXPECT_EQ(pipes->selected(), 7);
    input(InputType::button1Up);
    EXPECT_TRUE(overlayShown(pipes->redPipe));
    EXPECT_FALSE(overlayShown(pipes->bluePipe));
    EXPECT_FALSE(overlayShown(pipes->greenPipe));
    EXPECT_FALSE(overlayShown(pipes->yellowPipe));
    // Node 14 lies on no line: turning it never changes an overlay.
    for (int t = 0; t < 4; ++t) {
        tap(touchOf(14));
        EXPECT_TRUE(overlayShown(pipes->redPipe));
        EXPECT_FALSE(overlayShown(pipes->greenPipe));
    }
}

TEST_F(PipeTest, AllFourLinesLitWinAndTheRewardMendsTheBrokenFlower) {
    for (int i = 0; i < Pipes::kNodes; ++i)
        if (!Pipes::isFixed(i)) setAngle(i, 0);
    // The other pieces are right already, but no overlay follows until a piece is turned; this
    // last quarter turn of node 23 lights all four lines at once.
    setAngle(23, 270);
    tap(touchOf(23));
    for (const auto* o :
         {&pipes->redPipe, &pipes->bluePipe, &pipes->greenPipe, &pipes->yellowPipe, &pipes->allFinish})
        EXPECT_TRUE(overlayShown(*o));
    EXPECT_FALSE(pipes->acceptsInput());
    PuzzleController& s = spot("PipeSpot");
    ASSERT_TRUE(until([&] { return s.isWin; }, 250));
    EXPECT_TRUE(Object::Find("MendedFlower")) << "the mended flower grows in";
    EXPECT_EQ(Const::gameState, gsGame);
}

}  // namespace
}  // namespace puzzles_test
