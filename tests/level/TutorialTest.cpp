// The tutorial parts: the arrow queue of LevelPart1, the guide texts of TutorialGuidePart and the
// first stick lesson.

#include <gtest/gtest.h>

#include "LevelScene.hpp"
#include "engine/input/Inject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "fish/GuideArrowController.hpp"
#include "level/LevelPart1.hpp"
#include "level/TutorialGuidePart.hpp"

namespace level_test {
namespace {

using engine::AnimatorParameterType;

// Adds the "caozuo" panel under the camera. Its triggers are how the tests see that a lesson was
// opened or closed.
class TutorialTest : public LevelScene {
protected:
    engine::Animator* panel = nullptr;
    void SetUp() override {
        LevelScene::SetUp();
        Object* caozuo = make("caozuo", camera);
        panel = &addAnimator(*caozuo, {{"Joystick", AnimatorParameterType::Trigger},
                                       {"Button", AnimatorParameterType::Trigger},
                                       {"close", AnimatorParameterType::Trigger}});
    }
    template <class Part>
    Part& start(int32_t level, int32_t partNumber) {
        Part& part = makePart<Part>("Part", level, partNumber);
        // No runner is added in these tests, so the part is marked as started by hand.
        part.isStart = true;
        return part;
    }
    // A test fills the part's arrays between start and activate, so that they are complete when
    // SetActive wakes the part.
    void activate(LevelPart& part) {
        part.gameObject().SetActive(true);
        part.enableControl();
    }
    // Because nothing consumes the trigger, it tells that it was fired at some time since the last
    // ResetTrigger, not that it was fired just now.
    bool triggerSet(const char* name) const {
        // The panel's animator has only an empty state, so a fired trigger stays set.
        return panel->GetBool(name);
    }
};

// Runs two scenes. In the first the nearest fish is hinted at before anyone joins; in the second
// the fish join one after the other and the arrows take turns.
TEST_F(TutorialTest, ArrowsShowOneAtATimeInJoiningOrder) {
    auto& part = start<LevelPart1>(1, 1);
    std::vector<SmallFishController*> fishes;
    std::vector<engine::Animator*> arrows;
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i);
        Object* arrow = make("arrow" + n);
        arrows.push_back(&addAnimator(*arrow, {{"Visible", AnimatorParameterType::Bool}}));
        arrow->AddComponent<GuideArrowController>().setEnabled(false);
        fishes.push_back(&makeSmallFish("fish" + n, {50.0f + 10 * i, 0, 0}, dtNone));
        // Arrows, fish and flowers are matched by index: arrow i belongs to fish i and leads to
        // flower i, and guideIndexQueue holds these indices.
        part.guideArrows.push_back(arrow);
        part.smallFishArray.push_back(&fishes.back()->gameObject());
        part.flowers.push_back(makeFlower("flower" + n, {-20.0f * (i + 1), 0, 0}));
    }
    activate(part);

    // The main fish is at the origin and the small ones at x = 50 and x = 60, so index 0 is the
    // nearest.
    frames(2);
    EXPECT_EQ(part.guideIndexQueue, std::vector<int32_t>{0})
        << "nobody in tow: the nearest fish not yet found";

    // Fish 1 greets a frame before fish 0 joins, yet 0 stays in front, because it is already in
    // the queue as the hint.
    fishes[1]->destinationType = dtSayHello;
    frames(1);
    fishes[0]->destinationType = dtMainFish;
    fishes[1]->destinationType = dtMainFish;
    frames(1);
    EXPECT_EQ(part.guideIndexQueue, (std::vector<int32_t>{0, 1}));

    // The second half works in a new scene. The vectors are emptied so that indices 0 and 1 mean
    // the new fish and arrows; part belongs to the first half and is not used from here on.
    SetUp();
    auto& p2 = start<LevelPart1>(1, 1);
    fishes.clear();
    arrows.clear();
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i);
        Object* arrow = make("arrow" + n);
        arrows.push_back(&addAnimator(*arrow, {{"Visible", AnimatorParameterType::Bool}}));
        arrow->AddComponent<GuideArrowController>().setEnabled(false);
        fishes.push_back(&makeSmallFish("fish" + n, {150, 0, 0}, dtNone));
        p2.guideArrows.push_back(arrow);
        p2.smallFishArray.push_back(&fishes.back()->gameObject());
        p2.flowers.push_back(makeFlower("flower" + n, {-20.0f * (i + 1), 0, 0}));
    }
    activate(p2);
    // Fish 1 greets before any frame has run, so no hint for a nearest fish gets in ahead of it.
    // The queue starts with 1, and 0 is put behind it a frame later.
    fishes[1]->destinationType = dtSayHello;
    frames(1);
    fishes[0]->destinationType = dtSayHello;
    frames(2);
    EXPECT_EQ(p2.guideIndexQueue, (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(arrows[1]->GetBool("Visible"));
    EXPECT_FALSE(arrows[0]->GetBool("Visible")) << "the second arrow waits";
    EXPECT_EQ(p2.guideArrows[0]->GetComponent<GuideArrowController>()->dest.get(), p2.flowers[0].get());

    // Once fish 1 is at its flower, its index leaves the front of the queue, and the next arrow
    // has to show in that same frame.
    fishes[1]->destinationType = dtPreFlower;
    frames(1);
    EXPECT_FALSE(arrows[1]->GetBool("Visible"));
    EXPECT_TRUE(arrows[0]->GetBool("Visible"));
    EXPECT_EQ(p2.guideIndexQueue, std::vector<int32_t>{0});

    // The last flower's blossom ends the part in the same frame: its arrow must not stay.
    p2.gameObject().SetActive(false);
    // No frame runs after SetActive(false), so hiding the arrow and emptying the queue must happen
    // within that call.
    EXPECT_FALSE(arrows[0]->GetBool("Visible"));
    EXPECT_TRUE(p2.guideIndexQueue.empty());
}

// Starts each test with an active guide part of level 101, two fish that have not joined and four
// guide points. A test then sets which fish are in tow and moves the main fish with goTo.
class GuideTextTest : public TutorialTest {
protected:
    TutorialGuidePart* part = nullptr;
    SmallFishController* red = nullptr;
    SmallFishController* yellow = nullptr;
    std::vector<Object*> points;
    void SetUp() override {
        TutorialTest::SetUp();
        part = &start<TutorialGuidePart>(101, 1);
        red = &makeSmallFish("red", {100, 0, 0}, dtNone);
        yellow = &makeSmallFish("yellow", {100, 10, 0}, dtNone);
        // The order matters: guideForFlowerNum is expected to be 0 for the red fish's flower and 1
        // for the yellow one's.
        part->smallFishArray = {red, yellow};
        // The points lie at x = 20, 40, 60 and 80. The tests treat point 1 as the red flower and
        // point 3 as the yellow one.
        for (int k = 0; k < 4; ++k) {
            points.push_back(make("dest" + std::to_string(k), nullptr, {20.0f * (k + 1), 0, 0}));
            part->destArray.push_back(points.back());
        }
        activate(*part);
        frames(1);
    }
    // Puts the main fish on point k and runs the frame in which the part notices it. A negative k
    // means away from all points: (0, -50, 0) is about 54 units from the nearest, the one at x =
    // 20.
    void goTo(int k) {
        fish->transform().setPosition(k < 0 ? Vec3(0, -50, 0)
                                            : points[static_cast<size_t>(k)]->transform().position());
        frames(1);
    }
};

TEST_F(GuideTextTest, AtTheRedFlowerWithBothFishTheButtonHintComesNotTheRequest) {
    red->destinationType = dtMainFish;
    yellow->destinationType = dtMainFish;
    goTo(1);
    EXPECT_EQ(subtitle(), "红鱼可以开启红花，按下  <color=#00000000>$</color>  键");
    EXPECT_TRUE(part->isShowGuide);
    EXPECT_EQ(part->guideForFlowerNum, 0);
    EXPECT_FALSE(triggerSet("Button")) << "a keyboard player's key is in the line, not the round button";
    // A few frames more on the same spot, since the request could otherwise still replace the hint
    // after the first one.
    frames(3);
    EXPECT_EQ(subtitle(), "红鱼可以开启红花，按下  <color=#00000000>$</color>  键")
        << "not text 2 afterwards";
}

// The panel's round button is the touch screen's and reads as a pad's A: it comes for those players.
TEST_F(GuideTextTest, ThePanelsButtonComesForATouchPlayer) {
    // Began and Ended get a frame each, so that both phases are seen. The finger is already up
    // when the fish reaches the flower: having used the touch screen is enough.
    engine::input::inject::touch(3, {900, 400}, engine::TouchPhase::Began);
    frames(1);
    engine::input::inject::touch(3, {900, 400}, engine::TouchPhase::Ended);
    frames(1);
    red->destinationType = dtMainFish;
    goTo(1);
    EXPECT_TRUE(part->isShowGuide);
    EXPECT_TRUE(triggerSet("Button"));
}

TEST_F(GuideTextTest, ThePanelsButtonComesForAPadPlayer) {
    // Pressed and let go in separate frames, so the pad has been used but no button is down when
    // the fish arrives.
    engine::input::inject::controllerButton(1, 1, true);
    frames(1);
    engine::input::inject::controllerButton(1, 1, false);
    frames(1);
    red->destinationType = dtMainFish;
    goTo(1);
    EXPECT_TRUE(part->isShowGuide);
    EXPECT_TRUE(triggerSet("Button"));
}

TEST_F(GuideTextTest, LeavingTheFlowerClosesTheHintAndItsTextComesOnce) {
    red->destinationType = dtMainFish;
    goTo(1);
    ASSERT_TRUE(part->isShowGuide);
    goTo(-1);
    EXPECT_FALSE(part->isShowGuide);
    EXPECT_TRUE(triggerSet("close"));
    // Emptied by hand, because the old hint still standing there would look the same as the hint
    // coming back.
    Const::setSubtitle("");
    goTo(1);
    EXPECT_EQ(subtitle(), "") << "mark 1 keeps text 5 from coming back";
    EXPECT_FALSE(part->isShowGuide);
}

// Only the yellow fish is in tow. Point 1 therefore asks for the right fish and flower, while
// point 3, its own flower, gives the button hint.
TEST_F(GuideTextTest, WithTheWrongFishTheRequestHoldsWhileItLasts) {
    yellow->destinationType = dtMainFish;
    goTo(1);
    EXPECT_EQ(subtitle(), "带黄鱼去开黄花");
    goTo(3);
    EXPECT_EQ(subtitle(), "黄鱼可以开启黄花，按下  <color=#00000000>$</color>  键");
    EXPECT_EQ(part->guideForFlowerNum, 1);
    goTo(0);
    EXPECT_EQ(subtitle(), "获得了黄鱼，去找黄花");
    // Point 2 speaks of the red fish although only the yellow one is in tow.
    goTo(2);
    EXPECT_EQ(subtitle(), "获得了红鱼，去找红花");
}

// Calls playGuide directly, without any flower. Text 7 has two forms, and firstBlossom, set by the
// first call, picks the second one from then on.
TEST_F(GuideTextTest, FirstBlossomClosesThePanelAndLaterOnesOnlyPraise) {
    part->playGuide(7);
    EXPECT_EQ(subtitle(), "很好，开启了第一个花朵");
    EXPECT_TRUE(part->firstBlossom);
    EXPECT_TRUE(triggerSet("close"));
    // The trigger would otherwise stay set from the first call, and the check after the second
    // could not tell the two apart.
    panel->ResetTrigger("close");
    part->playGuide(7);
    EXPECT_EQ(subtitle(), "非常棒！");
    EXPECT_FALSE(triggerSet("close")) << "the panel is left alone";
    part->playGuide(6);
    EXPECT_EQ(subtitle(), "我们再去多开几朵吧");
}

TEST_F(TutorialTest, StickLessonEndsOnceTheStickHasTravelledEnough) {
    Object* arrow = make("guideArrow");
    auto& sprite = arrow->AddComponent<engine::SpriteRenderer>();
    arrow->AddComponent<GuideArrowController>().setEnabled(false);
    auto& part = start<LevelPart>(100, 1);
    activate(part);
    // Begins the lesson with no finger on the screen yet; the touch below must still be able to
    // bring the panel in afterwards.
    part.LevelStart();
    EXPECT_FALSE(triggerSet("Joystick")) << "no touch yet: the on-screen stick is not taught";
    engine::input::inject::touch(3, {900, 400}, engine::TouchPhase::Began);
    frames(1);
    engine::input::inject::touch(3, {900, 400}, engine::TouchPhase::Ended);
    frames(1);
    EXPECT_TRUE(triggerSet("Joystick")) << "a finger on the screen brings the touch lesson";
    EXPECT_EQ(subtitle(), "按住  <color=#00000000>$</color>  游动，按  <color=#00000000>$</color>  确认")
        << "the lesson names the keys and buttons too, not only the on-screen stick";
    MenuInput& in = MenuInput::inst();
    in.xAxis = 0.6f;
    in.yAxis = 0.8f;  // one unit of squared travel per frame
    // Each frame adds 0.6 * 0.6 + 0.8 * 0.8 = 1. The lesson is still open after 98 and closed
    // after 100, so the amount needed lies in between; the two frames of slack absorb rounding in
    // the sum.
    frames(98);
    EXPECT_FALSE(triggerSet("close"));
    frames(2);
    EXPECT_TRUE(triggerSet("close"));
    EXPECT_EQ(subtitle(), "找到出口");
    // The guide arrow fades in after the lesson and is checked at half opacity, not full.
    frames(10);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);
}

// Hints do not go stale: finding the little fish ends when one joins, a part's instruction leaves
// after a while, and a line that took its place is left alone.
TEST_F(TutorialTest, HintsLeaveOnceTheyAreDone) {
    // One row per way a hint can end or stay: level 101 waits for a fish to join, level 1 goes by
    // time, and replaced puts another line in the hint's place first.
    struct Case {
        const char* name;
        int level;
        bool fishJoins;
        float seconds;
        bool replaced;
        bool cleared;
    };
    // For level 1 the line is still there after 5 s (150 frames) and gone after 13 s (390). For
    // level 101 it outlasts even 20 s (600 frames) when no fish joins.
    const Case cases[] = {
        {"the little fish joins", 101, true, 1, false, true},
        {"the little fish not yet found", 101, false, 20, false, false},
        {"an instruction, read", 1, false, 13, false, true},
        {"an instruction, still fresh", 1, false, 5, false, false},
        {"an instruction already replaced", 1, false, 13, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& part = start<LevelPart>(c.level, 1);
        activate(part);
        part.LevelStart();
        Const::gameState = gsGame;
        const std::string hint = subtitle();
        ASSERT_FALSE(hint.empty());
        if (c.replaced) Const::setSubtitle("一句新的话");
        // The count is global and is not reset between the cases, so the part has to react to its
        // rising, not to its being above zero: the next case starts with it already raised.
        if (c.fishJoins) GameSaveData::current.smallFishLinkedTimes += 1;
        frames(static_cast<int>(c.seconds * 30));
        if (c.cleared)
            EXPECT_EQ(subtitle(), "");
        else
            EXPECT_NE(subtitle(), "");
        // All cases share one scene. The part is destroyed at once so that it cannot clear the
        // line of the next case or be found in its place.
        Object::DestroyImmediate(&part.gameObject());
    }
}

}  // namespace
}  // namespace level_test
