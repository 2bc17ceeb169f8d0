// Level parts: hints, talk lines, control, the camera-script steps and the end of level 1.

#include <gtest/gtest.h>

#include "LevelScene.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "fish/GuideArrowController.hpp"
#include "world/FlowerController.hpp"

namespace level_test {
namespace {

// Exercises single level parts without a runner: hints, talk lines, control and the scripted
// opening. Some tests take the Sequence a method returns and put it at exact times with
// gotoTime(); others call LevelPartStart() and let frames() play the script. Results are read from
// global state, namely Const::gameState, the subtitle and GameSaveData::current, besides the scene
// objects. Tests looping over cases therefore reset what the previous case changed. Frame counts
// assume 30 frames a second.
class LevelPartTest : public LevelScene {
protected:
    /// An active part, woken and with control given to the player.
    LevelPart& startPart(int32_t level, int32_t partNumber) {
        LevelPart& part = makePart("Part", level, partNumber);
        // Must be set before activation, which wakes the part and would otherwise leave it waiting
        // for the title.
        part.isStart = true;  // past the title
        part.gameObject().SetActive(true);
        // Leaves the state at gsGame with the joystick on, the starting point of the tests that
        // then take control away.
        part.enableControl();
        return part;
    }
    GuideArrowController& makeArrow() {
        Object* arrow = make("guideArrow");
        // The animator and its trigger go on first, so they are present when the controller is
        // added.
        addAnimator(*arrow, {{"ShowGuide", engine::AnimatorParameterType::Trigger}});
        return arrow->AddComponent<GuideArrowController>();
    }
};

TEST_F(LevelPartTest, HintLeadsAFishInTowToItsFlowerElseToTheNearestFishNotYetFound) {
    LevelPart& part = makePart("Part", 1, 1);
    Object* redFlower = makeFlower("redFlower", {8, 0, 0}, 0);
    auto& fc = redFlower->AddComponent<FlowerController>();
    // Disabled because only its fields matter here: the hint reads smallFishName and
    // isBlossomForever, and the component's own update stays out of it.
    fc.setEnabled(false);
    fc.smallFishName = "red";
    Object* farRedFlower = makeFlower("farRedFlower", {30, 0, 0}, 0);
    auto& fc2 = farRedFlower->AddComponent<FlowerController>();
    fc2.setEnabled(false);
    fc2.smallFishName = "red";
    // The far flower is listed first, so taking the first match instead of the nearest would fail.
    part.flowers = {farRedFlower, redFlower};
    part.gameObject().SetActive(true);

    SmallFishController& red = makeSmallFish("red", {1, 1, 0}, dtMainFish);
    makeSmallFish("yellow", {6, 0, 0}, dtNone);
    makeSmallFish("blue", {0.5f, 0, 0}, dtNone);  // nearer than the hint distance
    // At 4 it is nearer than yellow at 6, yet yellow is expected below: a fish with this marking
    // in its name is passed over.
    makeSmallFish("ghost[hidden]", {4, 0, 0}, dtNone);
    EXPECT_EQ(part.FindTargetToHint(), &redFlower->transform()) << "the nearer flower of the fish in tow";

    // A flower open for good needs no fish, so the hint moves on to the other red one.
    fc.isBlossomForever = true;
    EXPECT_EQ(part.FindTargetToHint(), &farRedFlower->transform());
    // Now red has no flower left to go to, and the hint falls back to a fish not yet found.
    fc2.isBlossomForever = true;
    EXPECT_EQ(part.FindTargetToHint()->gameObject().name(), "yellow");
    red.destinationType = dtFlower;
    EXPECT_EQ(part.FindTargetToHint()->gameObject().name(), "yellow");
}

TEST_F(LevelPartTest, AutomaticHintOnlyInTheFirstSavedLevelsDuringPlayAndForFarTargets) {
    struct Case {
        const char* name;
        int32_t savedLevel;
        GameState state;
        float targetX;
        bool fires;
    };
    // The saved level counts from 0, so 0 and 1 are levels 1 and 2, the ones that get hints. Each
    // remaining row spoils one condition: level, state or distance.
    for (const Case& c :
         {Case{"level 1, far", 0, gsGame, 20, true}, Case{"level 2, far", 1, gsGame, 20, true},
          Case{"level 3", 2, gsGame, 20, false}, Case{"puzzle", 0, gsPuzzle, 20, false},
          Case{"paused", 0, gsPause, 20, false}, Case{"scripted", 0, gsTransition, 20, false},
          Case{"near target", 0, gsGame, 8, false}}) {
        SCOPED_TRACE(c.name);
        GuideArrowController& arrow = makeArrow();
        GameSaveData::current.currentLevelNumber = c.savedLevel;
        startPart(1, 2);
        SmallFishController& yellow = makeSmallFish("yellow", {c.targetX, 0, 0}, dtNone);
        // Set after startPart(), whose enableControl() has just put the state to gsGame.
        Const::gameState = c.state;
        frames(290, 1.0f / 30.0f);  // 9.7 s
        EXPECT_FALSE(arrow.dest) << "not before 10 seconds";
        // 290 + 20 frames are about 10.3 s, just past the ten-second wait.
        frames(20);
        EXPECT_EQ(arrow.dest.get() == &yellow.gameObject(), c.fires);
        // In the near row the time has run out without a hint. Moving the fish from 8 to 12 must
        // bring it on the next frame, with no second wait.
        if (c.targetX < 10 && c.state == gsGame) {
            yellow.transform().setPosition(Vec3(12, 0, 0));
            frames(1);
            EXPECT_EQ(arrow.dest.get(), &yellow.gameObject()) << "checked every frame once the time is up";
        }
        // A new scene makes the next case's ten seconds start from zero.
        SetUp();
    }
}

TEST_F(LevelPartTest, TalkLinesSwallowPressesWhileALineIsShown) {
    LevelPart& part = startPart(2, 6);
    // Three presses in a row are all swallowed, but they show one line and queue none.
    EXPECT_TRUE(part.playTalk());
    EXPECT_TRUE(part.playTalk());
    EXPECT_TRUE(part.playTalk());
    frames(10);
    EXPECT_EQ(subtitle(), "白鱼精灵：我来自下游");
    EXPECT_EQ(part.nextTalk, 0);
    // 10 + 25 frames are about 1.17 s, so the line's second is over and nextTalk moves on.
    frames(25);
    EXPECT_EQ(part.nextTalk, 1) << "one line per press, after its second";
    // Three more presses after the first make four lines; 31 frames is just over the second each
    // one needs.
    for (int line = 1; line < 4; ++line) {
        EXPECT_TRUE(part.playTalk());
        frames(31);
    }
    EXPECT_EQ(subtitle(), "白鱼精灵：也许你这份力量能解开这些谜  <color=#00000000>$</color>");
    EXPECT_FALSE(part.playTalk()) << "the press after the last line";
    EXPECT_EQ(subtitle(), "");

    // The single line is empty but still uses up one press; the next one is let through.
    LevelPart& other = startPart(1, 1);
    EXPECT_TRUE(other.playTalk()) << "any other part has one empty line";
    frames(31);
    EXPECT_FALSE(other.playTalk());
}

TEST_F(LevelPartTest, DisableControlTakesItAwayAtOnceAndBringsTheStripsAfterTwoSeconds) {
    LevelPart& part = startPart(1, 1);
    ASSERT_EQ(Const::gameState, gsGame);
    engine::Sequence seq = part.disableControl();
    EXPECT_EQ(Const::gameState, gsTransition);
    EXPECT_FLOAT_EQ(seq.duration(), 4);
    // The state changes during the call itself, while the joystick is checked only after the
    // sequence has begun to play.
    frames(2);
    EXPECT_FALSE(joystick->enable);
    EXPECT_EQ(strips->GetInteger("state"), 0);
    // 62 frames in all, about 2.07 s, pass the two-second mark where the strips appear.
    frames(60);
    EXPECT_EQ(strips->GetInteger("state"), 1);
    // Called with about half of the four-second sequence still to run; control and strips must
    // come back at once.
    part.enableControl();
    EXPECT_EQ(strips->GetInteger("state"), 0);
    EXPECT_TRUE(joystick->enable);
    EXPECT_EQ(Const::gameState, gsGame);
}

TEST_F(LevelPartTest, LoadFlowersPopsThemUpOneAfterTheOther) {
    LevelPart& part = startPart(1, 1);
    std::vector<Object*> stems;
    for (int i = 0; i < 5; ++i) {
        Object* flower = makeFlower("f" + std::to_string(i));
        part.flowers.push_back(flower);
        // It is the flower's parent that is scaled, so the parents are kept for checking.
        stems.push_back(&flower->transform().parent()->gameObject());
    }
    engine::Sequence seq = part.LoadFlowers();
    EXPECT_FLOAT_EQ(seq.duration(), 2);
    for (Object* s : stems)
        EXPECT_EQ(s->transform().localScale(), Vec3(0, 0, 0)) << "shrunk when the step is built";
    // gotoTime() sets the sequence to an exact instant without frames. The first stem is full by
    // 0.6 s, the fifth only at 1.0 s, and 0.99 s still finds it short.
    seq.gotoTime(0.6f, false);
    EXPECT_FLOAT_EQ(stems[0]->transform().localScale().x, 1) << "the first after 0.1 s";
    EXPECT_LT(stems[4]->transform().localScale().x, 1);
    seq.gotoTime(0.99f, false);
    EXPECT_LT(stems[4]->transform().localScale().x, 1);
    seq.gotoTime(1.0f, false);
    EXPECT_FLOAT_EQ(stems[4]->transform().localScale().x, 1) << "the last 0.5 s after the growth starts";
}

TEST_F(LevelPartTest, FreedomAfterAMoveStartsTheMoveFromTheFish) {
    make("#shouhu1", nullptr, {10, 0, 0});
    fish->transform().setPosition(Vec3(-4, 3, 0));
    // Far away from both ends of the move, so starting from the dragger's old place would show
    // clearly.
    dragger->transform().setPosition(Vec3(50, 50, 0));
    LevelPart& part = makePart("Part", 1, 3);
    // Freedom comes second in the list, yet it takes effect during building, before the move
    // plays.
    part.cameraAction = {{CameraActionType::MoveZoom, {"#shouhu1", "3", "0"}},
                         {CameraActionType::Freedom, {}}};
    part.gameObject().SetActive(true);
    engine::Sequence seq = part.buildCameraScript();
    EXPECT_EQ(dragger->transform().position(), Vec3(-4, 3, 0)) << "Freedom runs while the script is built";
    EXPECT_EQ(cameraController->Player.get(), dragger);
    // Half of the three-second move given in the script's second argument.
    seq.gotoTime(1.5f, false);
    // Midway the dragger lies on the line from the fish to the marker, whatever the curve.
    Vec3 p = dragger->transform().position();
    EXPECT_GT(p.x, -4);
    EXPECT_LT(p.x, 10);
    // The line runs from (-4, 3) to (10, 0), dropping 3 over 14 units: at x = 3 it gives y = 1.5.
    EXPECT_NEAR(p.y, 3 - 3 * (p.x + 4) / 14, 1e-3) << "the move starts from the fish, not from where it was";
    seq.gotoTime(3, false);
    EXPECT_EQ(dragger->transform().position(), Vec3(10, 0, 0));
}

TEST_F(LevelPartTest, BrokenScriptStepsAreSkippedAndControlStillComesBack) {
    make("#shouhu1", nullptr, {10, 0, 0});
    LevelPart& part = makePart("Part", 1, 3);
    // The broken steps cover an object that doesn't exist, a duration that is no number, a bad
    // delay and an unknown method. Valid steps follow them, so their effects prove that the script
    // went on.
    part.cameraAction = {
        {CameraActionType::DisableControl, {}},
        {CameraActionType::MoveZoom, {"#nowhere", "3", "0"}},
        {CameraActionType::MoveZoom, {"#shouhu1", "three"}},
        {CameraActionType::Delay, {"x"}},
        {CameraActionType::Invoke, {"NoSuchMethod"}},
        {CameraActionType::SetSubtitle, {"找到小鱼"}},
        {CameraActionType::BackToMainFish, {}},
        {CameraActionType::LookMainFish, {}},
    };
    part.gameObject().SetActive(true);
    part.LevelPartStart();
    EXPECT_EQ(Const::gameState, gsTransition);
    frames(30 * 8);
    EXPECT_EQ(Const::gameState, gsGame);
    EXPECT_EQ(cameraController->Player.get(), fish);
    EXPECT_EQ(subtitle(), "找到小鱼");
    // Each kind of failure must leave its own trace in the log, naming what was wrong.
    EXPECT_TRUE(logs.contains("#nowhere"));
    EXPECT_TRUE(logs.contains("NoSuchMethod"));
    EXPECT_TRUE(logs.contains("not a number"));
}

TEST_F(LevelPartTest, AScriptLineIsDroppedOnceItsPartHasEnded) {
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "part ended before its line" : "part still running");
        // The subtitle is global, so the line from the first pass would otherwise still be there
        // in the second.
        Const::setSubtitle("");
        LevelPart& part = makePart(ended ? "Ended" : "Running", 2, 3);
        part.cameraAction = {{CameraActionType::Delay, {"1"}}, {CameraActionType::SetSubtitle, {"找到小鱼"}}};
        part.gameObject().SetActive(true);
        part.LevelPartStart();
        frames(2);
        // Deactivated after the script has started but before its one-second delay is over, so the
        // line is still to come.
        if (ended) part.gameObject().SetActive(false);
        // With the two frames before, about two seconds, well past the delay in both passes.
        frames(60);
        EXPECT_EQ(subtitle(), ended ? "" : "找到小鱼");
        part.gameObject().SetActive(false);
    }
}

TEST_F(LevelPartTest, InvokeStepCallsARegisteredMethodOfThePart) {
    LevelPart& part = makePart("Part", 1, 3);
    // The method is given by name as text. With no camera step in the script, the invoked
    // enableControl() is what returns control.
    part.cameraAction = {{CameraActionType::DisableControl, {}},
                         {CameraActionType::Invoke, {"enableControl"}}};
    part.gameObject().SetActive(true);
    part.LevelPartStart();
    EXPECT_EQ(Const::gameState, gsTransition);
    // Five seconds, because DisableControl alone takes four before the invoke step is reached.
    frames(30 * 5);
    EXPECT_EQ(Const::gameState, gsGame);
}

TEST_F(LevelPartTest, EndOfLevelOneRecordsEightBlossomsAndStarOne) {
    Object* logo = make("logo");
    auto& sprite = logo->AddComponent<engine::SpriteRenderer>();
    // Transparent at first, so the full alpha checked later shows that the script faded it in.
    sprite.material().setColor("_Color", engine::Color(1, 1, 1, 0));
    make("#shouhu1", nullptr, {10, 0, 0});
    // An earlier, poorer result with 3 blossoms and two stars that the new one must replace.
    auto earlier = std::make_shared<LevelSaveData>();
    earlier->maxFlowerBlossom = 3;
    earlier->starts = {2, 5};
    // The empty second entry shows that recording level 1 leaves the length of the list alone.
    GameSaveData::current.levelSaveDatas = {earlier, nullptr};

    LevelPart& part = makePart("Part", 1, 2);
    part.gameObject().SetActive(true);
    part.LevelPartStart();
    EXPECT_EQ(fishController->destinationType, dtNone);
    press(InputType::button1Up);
    // Compares pointers: the early press must leave the very same record in place.
    EXPECT_EQ(GameSaveData::current.levelSaveDatas[0], earlier) << "not before the logo is up";
    frames(30 * 10);
    EXPECT_EQ(fishController->destinationType, dtPatrol);
    EXPECT_TRUE(part.level1Pass);
    EXPECT_FLOAT_EQ(sprite.material().getColor("_Color").a, 1);

    // Pressed again now that level1Pass is set, which is what lets the result be written.
    press(InputType::button1Up);
    auto record = GameSaveData::current.levelSaveDatas[0];
    ASSERT_TRUE(record);
    EXPECT_EQ(record->maxFlowerBlossom, 8);
    // Stars 2 and 5 go with the poorer result. In the next test the record already has 8 blossoms
    // and keeps its star.
    EXPECT_EQ(record->starts, std::vector<int32_t>{1});
    EXPECT_EQ(GameSaveData::current.levelSaveDatas.size(), 2u);
}

TEST_F(LevelPartTest, EndOfLevelOneKeepsWhatItsExitJustRecorded) {
    make("#shouhu1", nullptr, {10, 0, 0});
    // A record already at 8 blossoms, with every other field filled so that a loss would show.
    auto exit = std::make_shared<LevelSaveData>();
    exit->maxFlowerBlossom = 8;
    exit->starts = {4};
    exit->collected = 8;
    exit->collectTotal = 8;
    exit->levelPassedNum = 2;
    GameSaveData::current.levelSaveDatas = {exit};

    LevelPart& part = makePart("Part", 1, 2);
    part.gameObject().SetActive(true);
    part.LevelPartStart();
    frames(30 * 10);
    ASSERT_TRUE(part.level1Pass);
    press(InputType::button1Up);

    // Read again through the list, because the entry may be a different object after the press.
    auto record = GameSaveData::current.levelSaveDatas[0];
    ASSERT_TRUE(record);
    EXPECT_EQ(record->maxFlowerBlossom, 8);
    // Star 1 joins the existing star 4. The vectors are compared in order, so 4 before 1 would
    // fail.
    EXPECT_EQ(record->starts, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(record->collected, 8);
    EXPECT_EQ(record->collectTotal, 8);
    EXPECT_EQ(record->levelPassedNum, 2);
}

}  // namespace
}  // namespace level_test
