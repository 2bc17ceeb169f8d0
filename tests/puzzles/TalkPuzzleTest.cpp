// The toad talk: lines held a second before a release counts, the talk counted at once, the
// gift flying to the fish, control given back; the white fish's six lines.

#include "PuzzleFixture.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "puzzles/TalkPuzzleController.hpp"
#include "world/StarAndPuzzle.hpp"

namespace puzzles_test {
namespace {

// Follows a talk through the subtitle: open the spot, let a line stand, release the button and
// look at what is shown next. Time is counted in frames, 30 to the second, so a wait of 31 frames
// makes the next release count. talk() reaches the panel through its spot, which also works before
// the talk is opened. Expected text goes through key(), so the checks hold with or without a text
// lookup installed.
class TalkTest : public PuzzleTest {
protected:
    std::string key(const std::string& k) { return Const::textLookup ? Const::textLookup(k) : k; }
    bool joystickOn() {
        return Object::Find("MainJoystick")->GetComponent<engine::OnScreenJoystick>()->enable;
    }
    TalkPuzzleController& talk() { return panelOf<TalkPuzzleController>(spot("ToadSpot")); }
    void release() { input(InputType::button1Up); }
};

TEST(TalkLines, EachSpeakerSaysItsLinesAndAnUnknownOneAnEmptyLine) {
    EXPECT_EQ(TalkPuzzleController::linesFor(4, true), std::vector<std::string>{"蛤蟆大叔： 注意安全"});
    EXPECT_EQ(TalkPuzzleController::linesFor(4, false).size(), 6u);
    EXPECT_EQ(TalkPuzzleController::linesFor(3, true).size(), 2u);
    // An unknown speaker yields a list of one empty line and not an empty list, so there is still
    // a line to show.
    EXPECT_EQ(TalkPuzzleController::linesFor(0, true), std::vector<std::string>{""});
    EXPECT_EQ(TalkPuzzleController::linesFor(1, false), std::vector<std::string>{""});
}

TEST_F(TalkTest, TheToadTalksOnceTheLineHasBeenReadAndGivesItsGift) {
    ASSERT_EQ(GameSaveData::current.levelTempPartData->talkWithToad, 0);
    PuzzleController& s = spot("ToadSpot");
    ASSERT_TRUE(s.openPuzzle());
    EXPECT_EQ(GameSaveData::current.levelTempPartData->talkWithToad, 1) << "counted as soon as it opens";
    frames(2);
    EXPECT_FALSE(joystickOn());
    TalkPuzzleController& t = talk();
    EXPECT_EQ(subtitle(), key("蛤蟆大叔：不要漏掉每一朵花"));
    // The release of the press that opened the talk, and another within the second, change nothing.
    release();
    frames(10);
    release();
    EXPECT_TRUE(t.gameObject().activeSelf());
    EXPECT_EQ(subtitle(), key("蛤蟆大叔：不要漏掉每一朵花"));
    // Since the opening 2 + 1 + 10 + 1 = 14 frames have passed; 30 more make 44 and take the line
    // past its second.
    frames(30);
    release();
    EXPECT_FALSE(t.gameObject().activeSelf()) << "the release after the last line ends the talk";
    EXPECT_EQ(subtitle(), key(""));
    Object* gift = Object::Find("Gift");
    ASSERT_NE(gift, nullptr) << "the gift appears";
    EXPECT_TRUE(gift->GetComponent<StarAndPuzzle>()->isEat) << "and flies to the fish by itself";
    ASSERT_TRUE(until([&] { return s.isWin; }, 30));
    EXPECT_TRUE(joystickOn());
    EXPECT_EQ(Const::gameState, gsGame);
}

TEST_F(TalkTest, TheWhiteFishSaysSixLinesAndAPauseHoldsTheTalk) {
    Object::Find("GameDataManager")->GetComponent<GameDataManager>()->levelNumber = 4;
    // Set while the talk is still closed, as the level and this flag together pick the six lines.
    talk().isToad = false;
    spot("ToadSpot").openPuzzle();
    frames(2);
    TalkPuzzleController& t = talk();
    const auto lines = TalkPuzzleController::linesFor(4, false);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(subtitle(), key(lines[i])) << i;
        frames(31);
        if (i == 2) {
            // Paused, the release is not heard; the talk goes on after the pause.
            GameState was = Const::gameState;
            // Only the state is changed, without the pause menu, and it is put back afterwards.
            // The line has already stood its second, so the release after the pause counts without
            // a new wait.
            Const::gameState = gsPause;
            release();
            EXPECT_EQ(subtitle(), key(lines[i]) + "  <color=#00000000>$</color>")
                << "the line waits with the confirm key after it";
            Const::gameState = was;
        }
        release();
        // The panel is still up for i = 0 to 4; at i = 5 the test 6 < 6 is false and it must be
        // gone.
        EXPECT_EQ(t.gameObject().activeSelf(), i + 1 < lines.size())
            << "the sixth release ends the talk, line " << i;
    }
}

}  // namespace
}  // namespace puzzles_test
