// The gecko pairs: the pair rule by pattern, the second card shown only while held, the time-out
// with its "Flush" and the next try, the music, the win.

#include "PuzzleFixture.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Text.hpp"
#include "puzzles/PairPuzzleController.hpp"

namespace puzzles_test {
namespace {

// Plays the gecko card panel through taps and checks the judging of pairs, the clock and the win.
// SetUp() opens the spot and waits until the panel takes input, so the tests can tap at once. They
// name cards by face, and nodeWithFace() turns a face into the card to tap, which keeps them
// independent of how the cards were dealt. The first card of a try at a pair stays pending until
// the release on the second one judges both.
class PairTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        pair = &open<PairPuzzleController>("PairSpot");
        ASSERT_TRUE(until([&] { return pair->acceptsInput(); }, 60))
            << "the try starts once the music has faded";
    }
    /// The card that hides a face (tests may look; the autopilot may not).
    int nodeWithFace(int face) {
        for (int i = 0; i < PairPuzzleController::kCards; ++i)
            if (pair->faceOf(i) == face) return i;
        // A -1 must not reach tap(), where a negative index means the current selection rather
        // than a card.
        return -1;
    }
    float volumeOf(const char* path) {
        return Object::Find(path)->GetComponent<engine::AudioSource>()->volume;
    }

    PairPuzzleController* pair = nullptr;
};

// Faces 2k and 2k + 1 share a pattern: 4 and 5 both halve to 2, while 5 and 6 are neighbours that
// halve to 2 and 3. The order of the two does not matter.
TEST(PairRule, TwoFacesPairByPatternWhateverTheirColour) {
    struct Case {
        int a, b;
        bool pair;
    };
    for (const Case& c : {Case{4, 5, true}, Case{5, 4, true}, Case{5, 6, false}, Case{0, 1, true},
                          Case{10, 11, true}, Case{1, 2, false}, Case{0, 11, false}})
        EXPECT_EQ(PairPuzzleController::isPair(c.a, c.b), c.pair) << c.a << " and " << c.b;
}

TEST_F(PairTest, APairStaysUpAndAnyOtherTwoTurnBackOnTheRelease) {
    EXPECT_EQ(volumeOf("BGM"), 0) << "the level music gave way to the panel's";
    int four = nodeWithFace(4), five = nodeWithFace(5), six = nodeWithFace(6);
    tap(four);
    EXPECT_TRUE(pair->faceUp(four));
    EXPECT_EQ(pair->firstCard(), four);
    // The same card again: already up, the press turns nothing and the first card stays pending.
    tap(four);
    EXPECT_EQ(pair->firstCard(), four);
    tap(five);
    EXPECT_TRUE(pair->faceUp(four));
    EXPECT_TRUE(pair->faceUp(five));
    EXPECT_EQ(pair->firstCard(), -1);

    tap(six);
    int eight = nodeWithFace(8);
    // Press and release are sent apart, since tap() would already have turned the cards back.
    // Faces 6 and 8 belong to patterns 3 and 4, so they are no pair.
    input(InputType::button1Down, eight);
    EXPECT_TRUE(pair->faceUp(eight)) << "the second card shows while the button is held";
    input(InputType::button1Up, eight);
    EXPECT_FALSE(pair->faceUp(six));
    EXPECT_FALSE(pair->faceUp(eight));
    EXPECT_TRUE(pair->faceUp(four)) << "a found pair stays";
}

TEST_F(PairTest, ASecondPressWithoutAReleaseCountsAsTheRelease) {
    int zero = nodeWithFace(0), two = nodeWithFace(2);
    tap(zero);
    input(InputType::button1Down, two);
    input(InputType::button1Down, two);
    EXPECT_FALSE(pair->faceUp(zero)) << "the second down judged the pair and turned both back";
    EXPECT_FALSE(pair->faceUp(two));
}

TEST_F(PairTest, TimeRunsOutAfterThirtySecondsThenTheCardsFlushAndTheNextTryBegins) {
    int zero = nodeWithFace(0), one = nodeWithFace(1);
    tap(zero);
    tap(one);
    auto* label = pair->TimerLabel.get();
    // 28 seconds at 30 frames to the second, which brings the clock into its last few.
    frames(30 * 28);
    EXPECT_EQ(label->text, "3");
    EXPECT_GT(label->color.r, label->color.g) << "red from four seconds on";
    // Stops on the first frame that refuses input, so the flush is caught before it is over.
    ASSERT_TRUE(until([&] { return !pair->acceptsInput(); }, 150));
    EXPECT_EQ(Const::gameState, gsTransition);
    for (int i = 0; i < PairPuzzleController::kCards; ++i)
        EXPECT_FALSE(pair->faceUp(i)) << "even found pairs turn back";
    EXPECT_EQ(pair->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "Flush");
    EXPECT_EQ(pair->timeOuts(), 1);
    ASSERT_TRUE(until([&] { return pair->acceptsInput(); }, 90)) << "the next try after the flush";
    EXPECT_EQ(Const::gameState, gsPuzzle);
    EXPECT_EQ(pair->secondsLeft(), 30);
    EXPECT_EQ(label->text, "30");
    EXPECT_EQ(nodeWithFace(0), zero) << "the cards keep their places";
}

TEST_F(PairTest, SixPairsWinBringTheLevelMusicBackAndOpenTheGeckoGate) {
    // Walks the faces as 0 and 1, 2 and 3, up to 10 and 11, looking up each card just before its
    // tap.
    for (int k = 0; k < 6; ++k) {
        tap(nodeWithFace(2 * k));
        tap(nodeWithFace(2 * k + 1));
    }
    EXPECT_FALSE(pair->acceptsInput());
    frames(40);
    EXPECT_NEAR(volumeOf("BGM"), 1, 0.01);
    PuzzleController& s = spot("PairSpot");
    ASSERT_TRUE(until([&] { return s.isWin; }, 200));
    EXPECT_FALSE(Object::Find("GeckoGate")->GetComponent<engine::Collider2D>()->enabled());
    EXPECT_EQ(Const::gameState, gsGame);
}

}  // namespace
}  // namespace puzzles_test
