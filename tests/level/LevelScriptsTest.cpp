// The scripts of the black fish levels: the charge that is held for three seconds, the talk
// that follows the white lotus, and the iron-gate steps the camera scripts invoke by name.

#include <gtest/gtest.h>

#include "LevelScene.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "world/OpenIronGateController.hpp"

namespace level_test {
namespace {

// Frames per second that seconds() reckons with when it turns a duration into frames.
constexpr int kFps = 30;

class LevelScriptsTest : public LevelScene {
protected:
    GamePlay* runner = nullptr;

    /// A runner over two parts of `level`, the first numbered `part`, started.
    LevelPart& startParts(int32_t level, int32_t part) {
        // The numbers are consecutive, so startParts(2, 4) makes parts 4 and 5. The runner's
        // currentPart counts places in levelParts instead: it is 1 while part 4 runs and 2 once
        // part 5 has taken over.
        LevelPart& first = makePart("First", level, part);
        LevelPart& second = makePart("Second", level, part + 1);
        auto& gp = gamePlayObject->AddComponent<GamePlay>();
        gp.levelParts = {&first, &second};
        gp.levelNum = level;
        gp.showStory = false;
        runner = &gp;
        // The parts were made inactive; this frame lets the runner start, so the returned part is
        // already running.
        frames(1);
        return first;
    }
    // The added half rounds to the nearest frame, so a product just below a whole number does not
    // lose one: 2.9 s gives 87.5, cut to 87 frames.
    void seconds(float s) { frames(static_cast<int>(s * kFps + 0.5f)); }
};

TEST_F(LevelScriptsTest, TheChargeNeedsThreeSecondsHeldAndAdvancesOnceASecondLater) {
    make("#shouhu3", nullptr, {10, 0, 0});
    LevelPart& part = startParts(2, 4);
    seconds(7);
    ASSERT_TRUE(part.canHold) << "the set-up asks for the hold after its tour";
    EXPECT_EQ(subtitle(), "(按住  <color=#00000000>$</color>  键)");
    EXPECT_EQ(fishController->destinationType, dtMoveTo) << "brought face to face with the black fish";

    setInput(InputType::button1Down);
    frames(1);
    setInput(InputType::None);
    ASSERT_NE(part.chargeEffect(), nullptr);
    // The press took one frame and these are 87 more, so the release below arrives in the 89th
    // frame, just short of the 90 that make three seconds.
    seconds(2.9f);
    press(InputType::button1Up);
    EXPECT_EQ(part.chargeEffect(), nullptr) << "let go too early: the effect goes";
    EXPECT_TRUE(part.canHold) << "and the player may try again";
    EXPECT_EQ(runner->currentPart, 1);

    press(InputType::button1Down);
    ASSERT_NE(part.chargeEffect(), nullptr);
    // One frame for the press and 93 here make 94, a little past the 90 needed. Only about four
    // frames of the one-second wait are over by then, which is why the runner must still be on its
    // first part.
    seconds(3.1f);
    EXPECT_FALSE(part.canHold);
    EXPECT_EQ(runner->currentPart, 1) << "the next part waits a second";
    press(InputType::button1Up);
    seconds(1.1f);
    EXPECT_EQ(runner->currentPart, 2);
    // Long enough for a second, unwanted advance to show itself.
    seconds(3);
    EXPECT_EQ(runner->currentPart, 2) << "exactly once";
}

TEST_F(LevelScriptsTest, APressDuringATalkLineDoesNotSkipItAndTheLastPressFreesThePlayer) {
    LevelPart& part = startParts(2, 6);
    const std::string first = subtitle();
    EXPECT_FALSE(first.empty()) << "the talk opens with its first line";
    // This press comes before the line's second is over, so it must be ignored and not remembered
    // for later.
    press(InputType::button1Down);
    EXPECT_EQ(subtitle(), first) << "a line stays up for its second";
    seconds(1.1f);
    EXPECT_EQ(subtitle(), first + "  <color=#00000000>$</color>") << "then the confirm key shows after it";
    // The first of the four lines is already up, so three presses bring the others. Each wait of
    // 33 frames outlasts the second in which a press is ignored.
    for (int line = 1; line < 4; ++line) {
        press(InputType::button1Down);
        EXPECT_NE(subtitle(), first);
        seconds(1.1f);
    }
    EXPECT_FALSE(part.functionExecuted);
    // With the last line's second over, this press has no further line to bring: it ends the talk,
    // marks the part's function as executed and hands the game back to the player.
    press(InputType::button1Down);
    EXPECT_TRUE(part.functionExecuted);
    EXPECT_EQ(Const::gameState, gsGame);
    EXPECT_EQ(subtitle(), "找到出口") << "the talk over, the line says where to go";
}

TEST_F(LevelScriptsTest, TheLotusSlowsTimeForASecondUnlessAnotherMomentIsOpen) {
    for (const bool otherMoment : {false, true}) {
        SCOPED_TRACE(otherMoment ? "with a black fish's stare open" : "alone");
        // Each pass builds its own scene. Google Test has already called SetUp once and calls
        // TearDown again after the body, so both must stand being run twice in a row.
        SetUp();
        make("#shouhu3", nullptr, {10, 0, 0});
        Object* part4 = make("Part4");
        Object* white = make("WhiteFlower", part4);
        make("花苞", white);
        make("荷花", white);
        startParts(2, 5);
        // Opened before the lotus has its turn, so that the two slow moments overlap and the end
        // of one can be told from the end of both.
        if (otherMoment) Const::slowDown(0.1f, 0.5f);
        // The camera goes out to the bud and waits (game time); then the lotus opens.
        int waited = 0;
        while (engine::Time::timeScale > 0.15f && waited++ < 20 * kFps) frames(1);
        // The loop above gives up after 20 * 30 = 600 frames, so a lotus that never opens fails
        // here and does not hang the test.
        ASSERT_LE(engine::Time::timeScale, 0.15f) << "the blossom's slow moment";
        seconds(2);  // real seconds, whatever the time scale
        if (otherMoment) {
            EXPECT_LT(engine::Time::timeScale, 0.99f) << "the other moment still holds time back";
        } else {
            EXPECT_FLOAT_EQ(engine::Time::timeScale, 1) << "back to normal after a second and the ease";
        }
        TearDown();
    }
}

// Each method is invoked by name on a fresh gate. The glow and the lift trigger are then read once
// before and once after the one-second delay.
TEST_F(LevelScriptsTest, GateMethodsLightTheirGearAndOpenASecondLater) {
    struct Case {
        const char* method;
        const char* gate;
        int gear;  ///< 0: none lit
        bool opens;
    };
    // Lighting a gear and opening the gate are independent: Level5OpenGroup2 lights gear 2 and
    // leaves the gate shut, while Level5OpenLastGate opens it with no gear lit.
    const Case cases[] = {
        {"Level5OpenYellow", "YellowGate", 1, true},     {"Level5OpenLastGate", "LastGate", 0, true},
        {"Level5OpenGroup2", "LastGate", 2, false},      {"Level6OpenGroup3", "FirstGate", 3, false},
        {"Level6OpenSecondGate", "SecondGate", 1, true}, {"Level7p1OpenFirstGate", "FirstGate", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        SetUp();
        // The same level 5 part serves all the cases, also those whose method names another level,
        // because the method is picked by its name alone.
        LevelPart& part = makePart("Part", 5, 1);
        part.gameObject().SetActive(true);
        Object* gate = make(c.gate);
        Object* gears[3];
        for (int g = 0; g < 3; ++g) {
            gears[g] = make("gear" + std::to_string(g + 1), gate);
            gears[g]->AddComponent<engine::SpriteRenderer>();
        }
        engine::Animator& lift = addAnimator(*gate, {{"OpenGate", engine::AnimatorParameterType::Trigger}});
        gate->SetActive(false);  // the gate takes its gears' materials when it wakes
        auto& iron = gate->AddComponent<OpenIronGateController>();
        // The animator and the gears are assigned while the gate is inactive, so they are in place
        // when SetActive(true) wakes the component.
        iron.gateAnim = &lift;
        iron.gear1 = gears[0];
        iron.gear2 = gears[1];
        iron.gear3 = gears[2];
        gate->SetActive(true);
        // Asserted, because after a name that could not be invoked the checks below would say
        // nothing about the gate.
        ASSERT_TRUE(engine::types().invoke(part, c.method));
        seconds(0.5f);
        // Gears count from 1 and gearGlow from 0. A case with gear 0 matches no g, so all three
        // must be dark.
        for (int g = 1; g <= 3; ++g) EXPECT_EQ(iron.gearGlow(g - 1) > 0, g == c.gear) << "gear " << g;
        // The lift animator has one empty state, so a fired trigger stays set.
        EXPECT_FALSE(lift.GetBool("OpenGate"));
        // 15 frames ran before and 21 run now, 36 in all, which passes the 30 frames of the delay.
        // A trigger found set here but not above was therefore fired in between.
        seconds(0.7f);
        EXPECT_EQ(lift.GetBool("OpenGate"), c.opens);
        TearDown();
    }
}

}  // namespace
}  // namespace level_test
