// The level runner: starting the level, completing parts, flower groups and the title.

#include <gtest/gtest.h>

#include "LevelScene.hpp"
#include "world/FlowerController.hpp"
#include "world/LevelTriggerController.hpp"

namespace level_test {
namespace {

// Lets a GamePlay component run small sets of level parts and checks when it moves on and what it
// opens, closes or releases. A test builds parts, flowers and fish, hands the parts to runner(),
// and then lets frames() pass. Opening flowers, setting a trigger or calling gotoNextPart()
// advances currentPart, which counts from 1. The game state in Const is shared with the parts and
// shows who has control. Tests with several cases call SetUp() again to get a new scene for each.
class GamePlayTest : public LevelScene {
protected:
    // Fills the component before a frame runs, so the runner starts with its parts, level number
    // and title setting in place. The order of parts is the order of play.
    GamePlay& runner(std::initializer_list<LevelPart*> parts, int32_t levelNum = 1, bool showStory = false) {
        auto& gp = gamePlayObject->AddComponent<GamePlay>();
        for (LevelPart* p : parts) gp.levelParts.push_back(p);
        gp.levelNum = levelNum;
        gp.showStory = showStory;
        return gp;
    }
};

TEST_F(GamePlayTest, PendingTriggerHoldsThePartUntilEntered) {
    LevelPart& first = makePart("Part1", 1, 1);
    LevelPart& second = makePart("Part2", 1, 2);
    Object* flower = makeFlower("flower");
    first.flowers = {flower};
    auto& trigger = make("trigger")->AddComponent<LevelTriggerController>();
    // With a trigger listed beside the flower, the part has two conditions, and opening the flower
    // meets only one.
    first.triggers = {&trigger.gameObject()};
    GamePlay& gp = runner({&first, &second});

    frames(2);
    blossom(flower);
    frames(3);
    EXPECT_EQ(gp.currentPart, 1) << "the last flower is open but the trigger is pending";
    EXPECT_TRUE(first.gameObject().activeSelf());

    // Set directly instead of moving a fish into the trigger; the runner looks only at the flag.
    trigger.hasTriggered = true;
    frames(1);
    EXPECT_EQ(gp.currentPart, 2);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_EQ(Const::gameState, gsTransition) << "a new part takes control until its opening gives it back";
}

TEST_F(GamePlayTest, AFlowerCountsOnlyWhileItsAnimatorIsActiveEnabledAndBlossomed) {
    struct Case {
        const char* name;
        bool blossomed, animatorEnabled, flowerActive, completes;
    };
    // The first row is the control that completes; each other row breaks exactly one condition.
    for (const Case& c :
         {Case{"blossomed", true, true, true, true}, Case{"animator disabled", true, false, true, false},
          Case{"flower inactive", true, true, false, false}, Case{"still a bud", false, true, true, false}}) {
        SCOPED_TRACE(c.name);
        LevelPart& first = makePart("Part1", 1, 1);
        LevelPart& second = makePart("Part2", 1, 2);
        Object* open = makeFlower("open");
        Object* tested = makeFlower("tested");
        // The flower named open is opened in every case, so the tested one alone decides the
        // outcome.
        first.flowers = {open, tested};
        GamePlay& gp = runner({&first, &second});
        frames(1);
        blossom(open);
        blossom(tested, c.blossomed);
        // Switched after blossom(), so the disabled and inactive rows hold an opened flower and
        // fail through the switch alone.
        tested->GetComponent<engine::Animator>()->setEnabled(c.animatorEnabled);
        tested->SetActive(c.flowerActive);
        frames(2);
        EXPECT_EQ(gp.currentPart, c.completes ? 2 : 1);
        SetUp();
    }
}

TEST_F(GamePlayTest, APartWithNothingToWaitOnIsNeverCompletedByTheRunner) {
    LevelPart& first = makePart("Part1", 1, 1);
    LevelPart& second = makePart("Part2", 1, 2);
    GamePlay& gp = runner({&first, &second});
    // With no flowers or triggers, "all conditions met" would hold trivially; the runner must not
    // take that as completion.
    frames(10);
    EXPECT_EQ(gp.currentPart, 1);
    gp.gotoNextPart();
    EXPECT_EQ(gp.currentPart, 2) << "its scripts move the level on";
}

TEST_F(GamePlayTest, StartingTheNextPartLetsGoOfTheFollowingFishAndStopsAfterTheLast) {
    LevelPart& first = makePart("Part1", 1, 1);
    Object* flower = makeFlower("flower");
    first.flowers = {flower};
    GamePlay& gp = runner({&first});
    SmallFishController& red = makeSmallFish("red", {20, 0, 0}, dtMainFish);
    // The fish is in tow, which makes it visible whether a part change releases it.
    fishController->smallFishArray.push_back(&red);
    frames(1);
    blossom(flower);
    frames(1);
    EXPECT_EQ(gp.currentPart, 2) << "past the last part the level ends through its exit";
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_EQ(fishController->smallFishArray.size(), 1u) << "no next part, nothing started";
    frames(2);
    // Another call past the end must leave currentPart at 2 and not count on to 3.
    gp.gotoNextPart();
    EXPECT_EQ(gp.currentPart, 2);

    SetUp();
    LevelPart& a = makePart("A", 1, 1);
    LevelPart& b = makePart("B", 1, 2);
    GamePlay& gp2 = runner({&a, &b});
    SmallFishController& yellow = makeSmallFish("yellow", {20, 0, 0}, dtMainFish);
    fishController->smallFishArray.push_back(&yellow);
    frames(1);
    gp2.gotoNextPart();
    // Here a next part does start, and that empties the list of following fish.
    EXPECT_TRUE(fishController->smallFishArray.empty());
    EXPECT_TRUE(b.gameObject().activeSelf());
}

TEST_F(GamePlayTest, AFailedPartChangeIsLoggedWithItsTextOnly) {
    LevelPart& first = makePart("Part1", 1, 1);
    LevelPart& second = makePart("Part2", 1, 2);
    GamePlay& gp = runner({&first, &second});
    frames(1);
    // Destroyed at once, so the runner's entry for part 2 refers to an object that is gone when
    // the change is made.
    Object::DestroyImmediate(&second.gameObject());
    gp.gotoNextPart();
    EXPECT_EQ(gp.currentPart, 2);
    // The whole list is compared, so a second error or extra text around the message would fail
    // too.
    EXPECT_EQ(logs.errors(), std::vector<std::string>{"level part 2 is gone"});
}

TEST_F(GamePlayTest, FlowerGroupOpensItsSubPartOnceAndClosesTheOthers) {
    LevelPart& part = makePart("Part1", 1, 1);
    LevelPart& sub1 = makePart("Sub1", 1, 1);
    LevelPart& sub2 = makePart("Sub2", 1, 2);
    // The last argument is the flower's group: a1 and a2 form group 1, b1 alone forms group 2.
    Object* a1 = makeFlower("a1", {}, 1);
    Object* a2 = makeFlower("a2", {}, 1);
    Object* b1 = makeFlower("b1", {}, 2);
    part.flowers = {a1, a2, b1};
    part.levelPartGroup = {&sub1.gameObject(), &sub2.gameObject()};
    // Open from the beginning, so that its closing can be seen when group 2 completes.
    sub1.gameObject().SetActive(true);
    runner({&part});
    frames(1);
    // Keyed by group number, so three flowers make two entries.
    EXPECT_EQ(part.flowerGroup.size(), 2u);

    blossom(a1);
    frames(2);
    EXPECT_TRUE(sub1.gameObject().activeSelf()) << "group 1 is not complete with one of two flowers";

    blossom(b1);
    frames(1);
    EXPECT_TRUE(sub2.gameObject().activeSelf());
    EXPECT_FALSE(sub1.gameObject().activeSelf());
    // A completed group is erased from the map, which is what keeps it from completing again.
    EXPECT_EQ(part.flowerGroup.count(2), 0u);

    // The second flower completes group 1, which swaps the sub-parts back.
    blossom(a2);
    frames(1);
    EXPECT_TRUE(sub1.gameObject().activeSelf());
    EXPECT_FALSE(sub2.gameObject().activeSelf());
    // b1 is still open during these frames; if group 2 were still in the map, sub2 would open
    // again.
    frames(5);
    EXPECT_FALSE(sub2.gameObject().activeSelf()) << "group 2 completes only once";
    EXPECT_TRUE(part.flowerGroup.empty());
}

TEST_F(GamePlayTest, LevelStartColoursTheCameraAndFindsTheFish) {
    struct Case {
        int32_t levelNum;
        size_t colour;
    };
    // Level 5 takes colour index 4, its number less one, while levels 100 and 101 take the first
    // colour like level 1.
    for (const Case& c : {Case{1, 0}, Case{100, 0}, Case{101, 0}, Case{5, 4}}) {
        SCOPED_TRACE(c.levelNum);
        LevelPart& first = makePart("Part1", c.levelNum, 1);
        GamePlay& gp = runner({&first}, c.levelNum);
        frames(1);
        EXPECT_EQ(camera->GetComponent<engine::Camera>()->backgroundColor, Const::LevelColor[c.colour]);
        EXPECT_EQ(gp.mainFish.get(), fish);
        EXPECT_TRUE(first.gameObject().activeSelf());
        // The next case adds another GamePlay to gamePlayObject, so it needs a new scene.
        SetUp();
    }
}

TEST_F(GamePlayTest, TitleWaitsForInputAndWithoutItControlComesAtOnce) {
    LevelPart& first = makePart("Part1", 1, 1);
    runner({&first}, 1, false);
    frames(3);
    EXPECT_FALSE(story->activeSelf());
    EXPECT_EQ(Const::gameState, gsGame) << "no title: control on the first frames without any input";
    EXPECT_TRUE(joystick->enable);
    EXPECT_EQ(subtitle(), "用相同颜色的鱼，开启对应颜色的花") << "level 1's start guidance";

    SetUp();
    LevelPart& titled = makePart("Part1", 1, 1);
    runner({&titled}, 1, true);
    // Without input the card stays up however many frames pass, and control stays away.
    frames(30);
    EXPECT_TRUE(story->activeSelf());
    EXPECT_EQ(story->transform().find("Text")->gameObject().GetComponent<engine::ui::Text>()->text, "六朵花");
    EXPECT_EQ(Const::gameState, gsTransition);
    // A direction counts as input here; the card doesn't need a particular button.
    press(InputType::Up);
    frames(2);
    EXPECT_FALSE(story->activeSelf());
    EXPECT_EQ(Const::gameState, gsGame);
}

TEST_F(GamePlayTest, TheFirstTourWaitsForTheTitleAndKeepsControlUntilItIsOver) {
    // MoveZoom looks up its destination by this name, so the marker must exist before the script
    // is built.
    make("#shouhu4", nullptr, Vec3{20, 0, 0});
    LevelPart& first = makePart("Part1", 5, 1);
    first.cameraAction = {{CameraActionType::Freedom, {}},
                          {CameraActionType::DisableControl, {}},
                          {CameraActionType::MoveZoom, {"#shouhu4", "3", "0"}},
                          {CameraActionType::Delay, {"1"}},
                          {CameraActionType::LookMainFish, {}}};
    runner({&first}, 5, true);
    // Ten seconds at 30 frames each is longer than the whole tour, so a tour playing under the
    // card would have moved the dragger by now.
    frames(30 * 10);
    EXPECT_TRUE(story->activeSelf());
    EXPECT_LT(dragger->transform().position().x, 1) << "no tour under the title card";
    press(InputType::Right);
    frames(30);
    EXPECT_FALSE(story->activeSelf());
    EXPECT_EQ(Const::gameState, gsTransition) << "closing the card gives no control while the tour runs";
    // The tour takes about 8 s: 4 for DisableControl, 3 for the move and 1 for the delay. At 7 s
    // the move has arrived but control is still held; 2 s later it is back.
    frames(30 * 6);
    EXPECT_NEAR(dragger->transform().position().x, 20, 0.1f) << "the tour is shown after the card";
    EXPECT_EQ(Const::gameState, gsTransition);
    frames(30 * 2);
    EXPECT_EQ(Const::gameState, gsGame) << "control comes back at the end of the tour";
    EXPECT_TRUE(joystick->enable);
}

}  // namespace
}  // namespace level_test
