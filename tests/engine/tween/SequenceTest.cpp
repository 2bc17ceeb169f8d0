/*
 * Checks that a sequence plays its tweens, waits and callbacks at the right times, on a private
 * manager stepped by hand. A test usually builds its timeline, closes that frame with
 * endBuildFrame(), which moves nothing, and then passes time in with step(). Callbacks made with
 * record() push a name into the shared events vector, so one comparison covers both the order and
 * the number of firings. The parameterised layout cases never step and only ask the finished
 * timeline for its length.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.hpp"
#include "engine/core/Log.hpp"

namespace engine::testing {
namespace {

using Sequences = TweenTest;

TEST_F(Sequences, TweenWaitCallbackFiresAtTheSummedTime) {
    float value = 0;
    manager.sequence().append(floatTween(value, 1, 0.5f)).appendInterval(1.0f).appendCallback(record("fire"));
    endBuildFrame();
    // The callback sits at 0.5 + 1.0 = 1.5 s. Steps of 0.25 are exact in binary, so the sum is
    // exactly 1.25 here and exactly 1.5 after the next step.
    steps(5, 0.25f);  // 1.25 s
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(events.empty());
    step(0.25f);  // 1.5 s
    EXPECT_EQ(events, std::vector<std::string>{"fire"});
}

TEST_F(Sequences, SummedTimeHoldsWithThirtyFrameDeltas) {
    manager.sequence().appendInterval(0.5f).appendInterval(1.0f).appendCallback(record("fire"));
    endBuildFrame();
    // 44 frames come to about 1.467 s, just short of 1.5. The 45th has to fire the callback even
    // though 1/30 has no exact float value and the sum may be slightly off.
    steps(44, 1.0f / 30.0f);
    EXPECT_TRUE(events.empty());
    step(1.0f / 30.0f);
    EXPECT_EQ(events, std::vector<std::string>{"fire"});
}

TEST_F(Sequences, ZeroWaitThenCallbackFiresInTheFirstAdvanceEvenAtTimeScaleZero) {
    Sequence s = manager.sequence().appendInterval(0).appendCallback(record("fire"));
    endBuildFrame();
    EXPECT_TRUE(events.empty());
    // Callback and end both lie at time 0, so an advance of zero seconds fires the one and
    // finishes the sequence. The build frame before it was no advance at all, which is why events
    // was still empty.
    step(0.0f);
    EXPECT_EQ(events, std::vector<std::string>{"fire"});
    EXPECT_FALSE(s.isActive());
}

TEST_F(Sequences, ASequenceBuiltNowStartsOnTheNextFrame) {
    step(0.25f);                                        // frame 1 ends
    manager.sequence().appendCallback(record("fire"));  // Update of frame 2
    // The same calls as step(), written out so that the check can sit between the end of frame 2
    // and the start of frame 3.
    manager.update(2, 0.25f, 0.25f);                    // tween phase of frame 2
    EXPECT_TRUE(events.empty());
    manager.beginFrame(3);
    manager.update(3, 0.25f, 0.25f);
    EXPECT_EQ(events, std::vector<std::string>{"fire"});
}

TEST_F(Sequences, OneBigDeltaFiresEveryPassedCallbackOnceInTimelineOrder) {
    float value = 0;
    // Starts at -1, a value the tween never takes, so a callback that did not run cannot pass for
    // one that read 0.
    float seenAtOne = -1;
    // The callbacks are added in the order 2, 1, 0 to show that time decides the firing order, not
    // the order of the calls. The tween goes from 0 to 2 in 2 s, so value equals the timeline
    // position in seconds.
    manager.sequence()
        .insertCallback(2.0f, record("c@2"))
        .insert(0, floatTween(value, 2, 2))
        .insertCallback(1.0f,
                        [&] {
                            seenAtOne = value;
                            events.push_back("c@1");
                        })
        .insertCallback(0.0f, record("c@0"))
        .onComplete(record("complete"));
    endBuildFrame();
    step(10.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"c@0", "c@1", "c@2", "complete"}));
    EXPECT_FLOAT_EQ(seenAtOne, 1.0f);  // the tween was where it is at 1 s when that callback ran
    // The sequence ended inside the big step, so more time must not add a fifth event.
    step(1.0f);
    EXPECT_EQ(events.size(), 4u);
}

struct LayoutCase {
    const char* name;
    // Takes the sequence by value: a Sequence is a handle, so what build() appends to its copy
    // shows up in the duration read from the caller's handle.
    std::function<void(Sequence, TweenManager&)> build;
    float duration;
};

class SequenceLayout : public TweenTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SequenceLayout, DurationIsTheEndOfTheTimeline) {
    Sequence s = manager.sequence();
    GetParam().build(s, manager);
    EXPECT_FLOAT_EQ(s.duration(), GetParam().duration) << GetParam().name;
}

// A tween that reads a constant and discards what it is given, for cases where only the length
// counts.
Tween idle(TweenManager& m, float duration) {
    return m.to([] { return 0.0f; }, [](float) {}, 1, duration);
}

// A join starts with the last tween, not at the end: after 1 s and a 5 s wait, the joined 2 s
// tween covers 0 to 2 and the length stays 6. An insert lengthens the timeline only when it sticks
// out: 0.5 + 1 stays inside 2, while 3 + 1 gives 4. A child's delay counts once and its loops
// multiply, 0.5 + 3 * 1 = 3.5. The closing lambda turns each name into a test name, so names may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceLayout,
    ::testing::Values(
        LayoutCase{"AppendsAdd", [](Sequence s, TweenManager& m) { s.append(idle(m, 1)).append(idle(m, 2)); },
                   3},
        LayoutCase{
            "JoinOverlapsTheLastTween",
            [](Sequence s, TweenManager& m) { s.append(idle(m, 1)).append(idle(m, 1)).join(idle(m, 2)); }, 3},
        LayoutCase{
            "JoinAfterAWaitStillMeetsTheTween",
            [](Sequence s, TweenManager& m) { s.append(idle(m, 1)).appendInterval(5).join(idle(m, 2)); }, 6},
        LayoutCase{"InsertInsideTheTimeline",
                   [](Sequence s, TweenManager& m) { s.append(idle(m, 2)).insert(0.5f, idle(m, 1)); }, 2},
        LayoutCase{"InsertPastTheEnd",
                   [](Sequence s, TweenManager& m) { s.append(idle(m, 1)).insert(3, idle(m, 1)); }, 4},
        LayoutCase{"IntervalsAndCallbacks",
                   [](Sequence s, TweenManager&) {
                       // The waits add up to 1 + 0.5 = 1.5 s, and a callback takes no time.
                       s.appendInterval(1).prependInterval(0.5f).appendCallback([] {});
                   },
                   1.5f},
        LayoutCase{"InsertCallbackStretches", [](Sequence s, TweenManager&) { s.insertCallback(4, [] {}); },
                   4},
        LayoutCase{"DelayAndLoopsOfAChildCount",
                   [](Sequence s, TweenManager& m) { s.append(idle(m, 1).setDelay(0.5f).setLoops(3)); },
                   3.5f},
        LayoutCase{"PrependPushesTheRest",
                   [](Sequence s, TweenManager& m) { s.append(idle(m, 1)).prepend(idle(m, 2)); }, 3}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

TEST_F(Sequences, JoinRunsWithThePreviousTweenAndInsertStartsAtItsTime) {
    float a = 0, b = 0, c = 0;
    // Resulting spans: a and b from 0.5 to 1.5 s, c from 1.0 to 2.0 s. At 1.0 s the first two are
    // half done and c is only starting, so it still reads 0.
    manager.sequence()
        .appendInterval(0.5f)
        .append(floatTween(a, 1, 1))
        .join(floatTween(b, 1, 1))
        .insert(1.0f, floatTween(c, 1, 1));
    endBuildFrame();
    step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(c, 0.0f);
    step(0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(Sequences, AChildReadsItsStartValueWhenTheTimelineReachesIt) {
    float x = 0;
    manager.sequence()
        .append(floatTween(x, 5, 1))
        .appendCallback([&] { x = 20; })
        .append(floatTween(x, 10, 1));
    endBuildFrame();
    // Lands exactly on the border: the first tween ends at 5, the callback then sets 20, and the
    // second tween begins from that 20 without having moved yet.
    step(1.0f);
    EXPECT_EQ(x, 20.0f);
    // Half of the way from 20 to 10 is 15. A start value read at build time would have been 0 and
    // given 5.
    step(0.5f);
    EXPECT_FLOAT_EQ(x, 15.0f);
}

TEST_F(Sequences, AnEaseBendsTheWholeTimeline) {
    float value = 0;
    // The child is linear, so the curve comes from the sequence alone: at half time InQuad gives
    // 0.5 * 0.5 = 0.25, and the child shows its value for 0.25 s.
    manager.sequence().append(floatTween(value, 1, 1)).setEase(Ease::InQuad);
    endBuildFrame();
    step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(Sequences, NestedSequencesPlayAsChildren) {
    float value = 0;
    Sequence inner = manager.sequence().append(floatTween(value, 1, 1)).appendCallback(record("inner"));
    Sequence outer = manager.sequence().appendInterval(0.5f).append(inner).appendCallback(record("outer"));
    // Once appended, inner belongs to outer and is no longer counted by itself.
    EXPECT_EQ(manager.count(), 1);
    EXPECT_FLOAT_EQ(outer.duration(), 1.5f);
    endBuildFrame();
    step(1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(inner.isPlaying());
    inner.kill();  // controlled by its parent
    // Both callbacks fall on 1.5 s, and the nested one fires first. Inner still gets there, so the
    // kill() above had no effect, and it becomes inactive only when outer ends.
    step(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_FALSE(inner.isActive());
}

TEST_F(Sequences, AKilledSequenceFiresNothingMore) {
    float value = 0;
    int childCompletes = 0;
    Sequence s = manager.sequence()
                     .appendCallback(record("first"))
                     .append(floatTween(value, 1, 1).onComplete([&] { ++childCompletes; }))
                     .appendCallback(record("second"))
                     .onComplete(record("complete"))
                     .onKill(record("kill"));
    endBuildFrame();
    step(0.5f);
    // A plain kill at 0.5 s runs onKill but skips the child's onComplete, the second callback and
    // the sequence's onComplete. The steps that follow would have reached all of them.
    s.kill();
    steps(4, 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "kill"}));
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(childCompletes, 0);
}

TEST_F(Sequences, ASequenceCallbackMayKillItsOwnSequenceMidJump) {
    // Declared before the chain because the callback captures it by reference. The assignment
    // fills it before any step can run that callback.
    Sequence s;
    s = manager.sequence()
            .appendCallback(record("a"))
            .appendInterval(1)
            .appendCallback([&] {
                events.push_back("b");
                s.kill();
            })
            .appendInterval(1)
            .appendCallback(record("c"));
    endBuildFrame();
    // The jump would pass all three callbacks, at 0, 1 and 2 s. The kill at 1 s has to stop the
    // walk halfway, so c stays out.
    step(5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Sequences, CompletingFiresTheRemainingCallbacksInOrderAndSetsEndValues) {
    float a = 0, b = 0;
    Sequence s = manager.sequence()
                     .append(floatTween(a, 1, 1))
                     .appendCallback(record("one"))
                     .append(floatTween(b, 2, 1))
                     .appendCallback(record("two"))
                     .onComplete(record("complete"));
    endBuildFrame();
    step(0.5f);
    // At 0.5 s the second tween has not started. Completing plays the rest of the timeline in
    // order, so b still gets its end value between the two callbacks.
    s.kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"one", "two", "complete"}));
}

TEST_F(Sequences, RestartLoopsRewindChildrenAndReplayCallbacks) {
    float value = 0;
    manager.sequence().appendCallback(record("begin")).append(floatTween(value, 1, 1)).setLoops(2);
    endBuildFrame();
    // Passes the loop border at 1 s: the child is rewound, the callback at time 0 fires again, and
    // 0.25 s of the second loop is played.
    step(1.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "begin"}));
    // 2.25 s is past both loops. The value rests at the end instead of wrapping, and no third
    // "begin" appears.
    step(1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwards) {
    float value = 0;
    Sequence s = manager.sequence()
                     .append(floatTween(value, 1, 1))
                     .appendCallback(record("end"))
                     .setLoops(3, LoopType::Yoyo);
    endBuildFrame();
    // The second pass runs backwards, so 1.25 s shows 1 - 0.25 = 0.75 and 2.25 s, in the third
    // pass, shows 0.25 again. Three passes leave two "end" entries: the callback does not fire
    // once per pass.
    step(1.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    step(1.0f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    step(0.75f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"end", "end"}));
    EXPECT_FALSE(s.isActive());
}

TEST_F(Sequences, AYoyoChildLoopsInsideItsSequence) {
    float value = 0;
    // Two loops make the child 2 s long, so the callback waits until the value has gone up and
    // come back to 0.
    manager.sequence()
        .append(floatTween(value, 1, 1).setLoops(2, LoopType::Yoyo))
        .appendCallback(record("end"));
    endBuildFrame();
    step(1.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(events.empty());
    step(0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(events, std::vector<std::string>{"end"});
}

TEST_F(Sequences, GotoForwardFiresWhatItPassesAndGoingBackFiresNothing) {
    float value = 0;
    Sequence s = manager.sequence()
                     .append(floatTween(value, 2, 2))
                     .insertCallback(0.5f, record("a"))
                     .insertCallback(1.5f, record("b"));
    // Works at once, without any update, and leaves the sequence paused. The value equals the time
    // here, since the tween covers 2 in 2 s.
    s.gotoTime(1.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"a"});
    EXPECT_TRUE(s.isPaused());
    s.gotoTime(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(events.size(), 1u);
    // Going back to 0.25 s made the callback at 0.5 s due again, so "a" fires a second time on the
    // way forward. Reaching the end finishes the sequence.
    s.gotoTime(2.0f, true);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_FALSE(s.isActive());
}

TEST_F(Sequences, PauseAllFreezesARunningSequenceAndPlayAllResumesWhereItWas) {
    float value = 0;
    manager.sequence().append(floatTween(value, 1, 1)).appendCallback(record("fire"));
    endBuildFrame();
    step(0.5f);
    manager.pauseAll();
    step(0.0f, 0.5f);
    step(0.2f, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    manager.playAll();
    // Picks up at 0.5 s. The 0.2 s that went by during the pause is not made up.
    step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_TRUE(events.empty());
    step(0.25f);
    EXPECT_EQ(events, std::vector<std::string>{"fire"});
}

TEST_F(Sequences, RealTimeSequenceRunsWhileGameTimeStandsStill) {
    // With setUpdate(true) the sequence counts the unscaled delta, so two steps of 0.5 real
    // seconds reach the callback while the scaled delta stays 0.
    manager.sequence().appendInterval(1).appendCallback(record("fire")).setUpdate(true);
    endBuildFrame();
    step(0.0f, 0.5f);
    step(0.0f, 0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"fire"});
}

TEST_F(Sequences, DelayedCallWaitsOnTheChosenClock) {
    manager.delayedCall(1, record("scaled"));
    manager.delayedCall(1, record("real"), true);
    endBuildFrame();
    // Each step is half a game second but a full real second, so the real-time call is due after
    // one step and the scaled one after two.
    step(0.5f, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"real"});
    step(0.5f, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Sequences, RefusesChildrenThatAlreadyRanAndStepsAfterTheStart) {
    log::Capture capture;
    float value = 0;
    Tween running = floatTween(value, 1, 1);
    Sequence s = manager.sequence().appendInterval(1);
    endBuildFrame();
    step(0.25f);
    // Both calls are refused with one log line each and leave the length at 1 s. The refused tween
    // goes on by itself and still reaches 1, while "late" never fires.
    s.append(running).appendCallback(record("late"));
    EXPECT_EQ(capture.count("tween:"), 2);
    EXPECT_FLOAT_EQ(s.duration(), 1.0f);
    step(1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(Sequences, ACallbackMayBuildANewSequenceThatStartsNextFrame) {
    // The inner sequence is built in the middle of an update. It has to wait for the next frame
    // even though its callback lies at time 0.
    manager.sequence().appendCallback([&] {
        events.push_back("outer");
        manager.sequence().appendCallback(record("inner"));
    });
    endBuildFrame();
    step(0.25f);
    EXPECT_EQ(events, std::vector<std::string>{"outer"});
    step(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
}  // namespace engine::testing
