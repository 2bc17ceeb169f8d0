/*
 * Checks single tweens from building through delay, start, easing and loops to completion or kill,
 * mostly by watching a local float that the tween reads and writes through captured references.
 * floatTween() sets a linear ease, so an expected value is start + (end - start) * time /
 * duration. Later groups pin down the frame in which a new tween first moves, and what callbacks
 * may do to tweens while the manager is updating. The last test uses the process-wide manager,
 * whose state outlives a test and so needs a reset on both sides.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TweenTestSupport.hpp"
#include "engine/core/Log.hpp"

namespace engine::testing {
namespace {

using Tweens = TweenTest;

TEST_F(Tweens, FloatTweenFollowsItsEaseAndLandsOnTheEndValue) {
    float value = 0;
    int completes = 0;
    Tween t = floatTween(value, 10, 1).onComplete([&] { ++completes; });
    endBuildFrame();
    step(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    step(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_FLOAT_EQ(t.elapsed(), 0.5f);
    // Overshoots to 1.25 s of a 1 s tween. The value must land on 10 exactly, not 12.5, which is
    // why the check uses EXPECT_EQ.
    step(0.75f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.isActive());
    step(0.25f);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweens, DefaultEaseIsOutQuad) {
    float value = 0;
    // Goes to the manager directly because floatTween() would replace the default ease. OutQuad at
    // half time is 1 - 0.5 * 0.5 = 0.75.
    manager.to([&] { return value; }, [&](float v) { value = v; }, 1, 1);
    endBuildFrame();
    step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(Tweens, VectorAndColourTweensInterpolateEveryComponent) {
    Vec2 v2{0, 10};
    Vec3 v3{1, 2, 3};
    Color c{0, 0, 0, 0};
    manager.to([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, 20}, 1).setEase(Ease::Linear);
    manager.to([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 4, 5}, 1).setEase(Ease::Linear);
    manager.to([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0.2f, 1}, 1).setEase(Ease::Linear);
    endBuildFrame();
    step(0.5f);
    // Midpoints per component: (0 + 4) / 2 = 2 and (10 + 20) / 2 = 15.
    EXPECT_EQ(v2, (Vec2{2, 15}));
    EXPECT_EQ(v3, (Vec3{2, 3, 4}));
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.b, 0.1f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    step(0.5f);
    EXPECT_EQ(c, (Color{1, 0.5f, 0.2f, 1}));
}

TEST_F(Tweens, StartValueIsReadWhenTheTweenStartsNotWhenItIsBuilt) {
    float value = 0;
    floatTween(value, 8, 1);
    value = 4;  // changed between building and the first update
    endBuildFrame();
    EXPECT_EQ(value, 4.0f);
    // From 4 to 8, half way is 6. Starting from the 0 seen at build time would give 4.
    step(0.5f);
    EXPECT_FLOAT_EQ(value, 6.0f);
}

TEST_F(Tweens, StartValueIsReadAfterTheDelay) {
    float value = 0;
    Tween t = floatTween(value, 10, 1).setDelay(0.5f).onStart(record("start"));
    endBuildFrame();
    step(0.25f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(t.hasStarted());
    // Written while the delay still runs, so this is the start value the tween has to pick up: 6 +
    // (10 - 6) * 0.25 = 7.
    value = 6;
    step(0.5f);  // 0.25 s of delay left, then 0.25 s of play
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(Tweens, RelativeTweenAddsToTheStartValue) {
    float angle = 30;
    // The 360 is added to the start, so the tween runs from 30 to 390 and passes 210 half way.
    floatTween(angle, 360, 1).setRelative();
    endBuildFrame();
    step(0.5f);
    EXPECT_FLOAT_EQ(angle, 210.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(angle, 390.0f);
}

TEST_F(Tweens, FromTweenShowsItsStartAtOnceAndReturnsToTheCurrentValue) {
    float value = 7;
    // The 1 is where the tween starts, written at once and before any update. It then heads for
    // the 7 found when it was built, so half way is 1 + 6 * 0.5 = 4.
    manager.from([&] { return value; }, [&](float v) { value = v; }, 1, 1).setEase(Ease::Linear);
    EXPECT_EQ(value, 1.0f);
    endBuildFrame();
    step(0.5f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    step(0.5f);
    EXPECT_EQ(value, 7.0f);
}

struct LoopCase {
    const char* name;
    // -1 loops without end.
    int loops;
    LoopType type;
    // Play time in seconds. Keep it a multiple of 0.25, the step the test walks in; 1.25 takes
    // five steps.
    float time;
    float expected;
    // Loop ends expected up to that time, the final one included: two loops played to 2.0 s give
    // 2.
    int stepCompletes;
    bool active;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAndLoopCountAfterTime) {
    const LoopCase& c = GetParam();
    float value = 0;
    int stepCompletes = 0;
    Tween t = floatTween(value, 1, 1).setLoops(c.loops, c.type).onStepComplete([&] { ++stepCompletes; });
    endBuildFrame();
    // Multiples of 0.25 are exact in float, so the countdown reaches exactly 0 and no extra step
    // slips in.
    for (float left = c.time; left > 0; left -= 0.25f) step(0.25f);
    EXPECT_FLOAT_EQ(value, c.expected) << c.name;
    EXPECT_EQ(stepCompletes, c.stepCompletes) << c.name;
    EXPECT_EQ(t.isActive(), c.active) << c.name;
}

// A finished Restart tween stays at 1, while two Yoyo loops end back at 0. Yoyo turns every second
// loop around: 1.25 s is 0.25 into the way back, so 0.75. At 5.5 s both endless cases read 0.5,
// since the middle of a loop is the same in either direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoops,
    ::testing::Values(LoopCase{"RestartSecondLoop", 2, LoopType::Restart, 1.25f, 0.25f, 1, true},
                      LoopCase{"RestartDone", 2, LoopType::Restart, 2.0f, 1.0f, 2, false},
                      LoopCase{"YoyoComingBack", 2, LoopType::Yoyo, 1.25f, 0.75f, 1, true},
                      LoopCase{"YoyoDoneAtStart", 2, LoopType::Yoyo, 2.0f, 0.0f, 2, false},
                      LoopCase{"YoyoThirdLoopForward", 3, LoopType::Yoyo, 2.5f, 0.5f, 2, true},
                      LoopCase{"EndlessRestart", -1, LoopType::Restart, 5.5f, 0.5f, 5, true},
                      LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 5.5f, 0.5f, 5, true}),
    [](const ::testing::TestParamInfo<LoopCase>& p) { return std::string(p.param.name); });

TEST_F(Tweens, OneBigDeltaRunsThroughSeveralLoops) {
    float value = 0;
    int stepCompletes = 0;
    floatTween(value, 1, 0.5f)
        .setLoops(3)
        .onStepComplete([&] { ++stepCompletes; })
        .onComplete(record("done"));
    endBuildFrame();
    // The whole tween lasts 3 * 0.5 = 1.5 s. One update passes all of it and still reports each
    // loop end, then the completion once.
    step(10.0f);
    EXPECT_EQ(stepCompletes, 3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"done"});
}

TEST_F(Tweens, RealTimeTweenAdvancesWhileTheTimeScaleIsZero) {
    float scaled = 0, real = 0;
    floatTween(scaled, 1, 1);
    floatTween(real, 1, 1).setUpdate(true);
    endBuildFrame();
    step(0.0f, 0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    // Different deltas per clock show that each tween takes its own: 0 + 0.1 for the scaled one,
    // 0.5 + 0.25 for the real-time one.
    step(0.1f, 0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.1f);
    EXPECT_FLOAT_EQ(real, 0.75f);
}

TEST_F(Tweens, TimeScaleOfOneTweenMultipliesItsDelta) {
    float value = 0;
    // Twice the speed: a 0.25 s step counts as 0.5 s for this tween.
    floatTween(value, 1, 1).setTimeScale(2);
    endBuildFrame();
    step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(Tweens, KillWithCompleteSetsTheEndValueAndFiresOnCompleteOnce) {
    float value = 0;
    int completes = 0, kills = 0;
    Tween t = floatTween(value, 5, 2).onComplete([&] { ++completes; }).onKill([&] { ++kills; });
    endBuildFrame();
    step(0.5f);
    t.kill(true);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.isActive());
    // The handle is dead by now, so a second kill(true) must fire neither callback again.
    t.kill(true);
    step(0.5f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(Tweens, KillWithCompleteBeforeTheFirstUpdateStillReadsTheStartAndEnds) {
    float value = 3;
    int completes = 0;
    // The hard case for completing: no update has run, the delay is still ahead, and endless loops
    // have no last one to jump to. The value must still become 5 and onComplete fire once.
    Tween t = floatTween(value, 5, 2).setDelay(1).setLoops(-1).onComplete([&] { ++completes; });
    t.kill(true);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweens, KillWithoutCompleteLeavesTheValueAndSkipsOnComplete) {
    float value = 0;
    Tween t = floatTween(value, 4, 1).onComplete(record("complete")).onKill(record("kill"));
    endBuildFrame();
    step(0.5f);
    // Stops half way to 4, so the value stays at 2 and only onKill is heard.
    t.kill();
    step(0.5f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(events, std::vector<std::string>{"kill"});
}

TEST_F(Tweens, CompleteWithAutoKillOffKeepsTheTweenForGoto) {
    float value = 0;
    // Without auto-kill a completed tween stays active but no longer plays, and its handle can
    // still move it.
    Tween t = floatTween(value, 4, 1).setAutoKill(false).onComplete(record("complete"));
    endBuildFrame();
    step(2.0f);
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(t.isComplete());
    EXPECT_FALSE(t.isPlaying());
    // Goes back to a quarter of the way, 4 * 0.25 = 1, and leaves the tween paused, so the next
    // step changes nothing until play().
    t.gotoTime(0.25f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_TRUE(t.isPaused());
    step(0.25f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    t.play();
    step(0.25f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    // Runs past the end a second time after the rewind, so onComplete fires again.
    step(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "complete"}));
}

TEST_F(Tweens, GotoMovesToATimeAndCanKeepPlaying) {
    float value = 0;
    Tween t = floatTween(value, 10, 2);
    // The second argument keeps the tween playing after the move. 1.5 s of 2 s gives 10 * 0.75 =
    // 7.5, without waiting for an update.
    t.gotoTime(1.5f, true);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_TRUE(t.isPlaying());
    step(0.25f);  // the build frame does not advance a tween already moved by hand either
    EXPECT_FLOAT_EQ(value, 7.5f);
    step(0.5f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.isActive());
}

TEST_F(Tweens, LinkReturningFalseKillsSilently) {
    float value = 0;
    bool alive = true;
    Tween t = floatTween(value, 1, 1).setLink([&] { return alive; }).onComplete(record("complete"));
    endBuildFrame();
    step(0.25f);
    alive = false;
    // The link is asked before the tween moves, so this step no longer writes the value, and
    // onComplete is skipped.
    step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(t.isActive());
    t.kill(true);  // a dead handle ignores it
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(Tweens, PauseAndPlayOneTween) {
    float value = 0;
    Tween t = floatTween(value, 1, 1);
    endBuildFrame();
    step(0.25f);
    t.pause();
    EXPECT_TRUE(t.isPaused());
    EXPECT_FALSE(t.isPlaying());
    // These 0.75 s would have finished the tween, but none of them count. After togglePause() it
    // goes on from 0.25.
    steps(3, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.togglePause();
    step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(Tweens, PauseAllHoldsThroughTimeScaleChangesAndPlayAllResumes) {
    float scaled = 0, real = 0, later = 0;
    floatTween(scaled, 1, 1);
    floatTween(real, 1, 1).setUpdate(true);
    endBuildFrame();
    step(0.25f);
    EXPECT_EQ(manager.pauseAll(), 2);
    floatTween(later, 1, 1).setUpdate(true);  // built after the pause: runs
    step(0.0f, 0.25f);                        // the pause screen sets time scale 0
    // The step before this one closed the frame in which later was built, so only this one moves
    // it, to 0.25.
    step(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.25f);
    EXPECT_FLOAT_EQ(later, 0.25f);
    EXPECT_EQ(manager.paused().size(), 2u);
    // Returns how many tweens it resumed: the two paused ones, not the one already running.
    EXPECT_EQ(manager.playAll(), 2);
    step(0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST_F(Tweens, KillByIdAndByTarget) {
    float a = 0, b = 0, c = 0;
    // Only its address matters, as the target to kill by.
    int key = 0;
    Tween ta = floatTween(a, 1, 1).setId(-1);
    Tween tb = floatTween(b, 1, 1).setId(7).setTarget(&key);
    Tween tc = floatTween(c, 1, 1);
    // tc carries no id, yet killing by kNoTweenId must not match it. An id of -1, on the other
    // hand, is an ordinary one.
    EXPECT_EQ(manager.killById(kNoTweenId), 0);
    EXPECT_EQ(manager.killById(-1), 1);
    // Passing true completes the tween as well, so b jumps to 1 although no step has run.
    EXPECT_EQ(manager.killTarget(&key, true), 1);
    EXPECT_FALSE(ta.isActive());
    EXPECT_FALSE(tb.isActive());
    EXPECT_EQ(b, 1.0f);
    EXPECT_TRUE(tc.isActive());
    EXPECT_EQ(manager.count(), 1);
}

TEST_F(Tweens, EveryRunningAndPausedTweenCanBeRetaggedAndKilledById) {
    float a = 0, b = 0, c = 0;
    floatTween(a, 1, 1).setId(3);
    floatTween(b, 1, 1).pause();
    manager.sequence().append(floatTween(c, 1, 1)).appendCallback(record("late"));
    // The sequence counts as one entry and its child as none, so two are playing and b is the only
    // one paused.
    EXPECT_EQ(manager.playing().size(), 2u);
    EXPECT_EQ(manager.paused().size(), 1u);
    // The lists hold handles, so setting an id through a const reference still changes the tween
    // itself.
    for (const Tween& t : manager.playing()) t.setId(-1);
    for (const Tween& t : manager.paused()) t.setId(-1);
    EXPECT_EQ(manager.killById(-1), 3);
    EXPECT_EQ(manager.count(), 0);
    // Three seconds, enough for any survivor to reach its end and show up in a or events.
    steps(6, 0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(a, 0.0f);
}

TEST_F(Tweens, DeadHandlesAreInertAndNeverReachANewTweenInTheSameSlot) {
    float a = 0, b = 0;
    Tween old = floatTween(a, 1, 1);
    old.kill();
    Tween fresh = floatTween(b, 1, 1);  // may reuse the slot
    old.pause();
    // Setters on a dead handle can still be chained but do nothing. If the slot was reused, the id
    // must not end up on fresh.
    old.setId(5).onComplete(record("old"));
    EXPECT_FALSE(old.isActive());
    EXPECT_FALSE(fresh.isPaused());
    EXPECT_EQ(fresh.id(), kNoTweenId);
    EXPECT_FALSE(old == fresh);
    // A handle that never had a tween behaves like a dead one: calls are ignored and it converts
    // to false.
    Tween none;
    none.kill(true);
    EXPECT_FALSE(none);
}

TEST_F(Tweens, ResetDropsEverythingWithoutCallbacks) {
    float a = 0;
    Tween t = floatTween(a, 1, 1).onKill(record("kill")).onComplete(record("complete"));
    // Unlike a kill, a reset does not even fire onKill.
    manager.reset();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(manager.count(), 0);
    manager.update(1, 1, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(Tweens, ACallbackThatThrowsIsLoggedAndTheTweenGoesOn) {
    log::Capture capture;
    float value = 0;
    int completes = 0;
    floatTween(value, 1, 1).onUpdate([] { throw std::runtime_error("boom"); }).onComplete([&] {
        ++completes;
    });
    endBuildFrame();
    // The exception thrown by onUpdate is caught and logged inside this update, and onComplete
    // still runs in the same one.
    step(1.0f);
    EXPECT_TRUE(capture.contains("tween callback exception: boom"));
    EXPECT_EQ(completes, 1);
}

// ---- the frame a tween starts in ----

TEST_F(Tweens, ATweenBuiltInUpdateFirstAdvancesInTheNextFramesTweenPhase) {
    step(0.25f);  // frame 1
    float value = 0;
    Tween t = floatTween(value, 1, 1);  // Update phase of frame 2
    // A tween counts as playing from the moment it is built, though hasStarted() stays false until
    // its first advance.
    EXPECT_TRUE(t.isPlaying());
    manager.update(2, 0.25f, 0.25f);  // tween phase of frame 2
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(t.hasStarted());
    manager.beginFrame(3);
    manager.update(3, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(Tweens, ATweenBuiltAfterTheTweenPhaseStartsInTheNextFrame) {
    // The tween phase of frame 1 is over before the tween is built, so frame 2 is already its next
    // frame and moves it by the full 0.25 s.
    manager.update(1, 0.25f, 0.25f);
    float value = 0;
    floatTween(value, 1, 1);  // LateUpdate of frame 1
    manager.beginFrame(2);
    manager.update(2, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(Tweens, WithoutBeginFrameATweenBuiltBetweenUpdatesStillWaitsOneUpdate) {
    TweenManager plain;
    float value = 0;
    plain.update(1, 0.25f, 0.25f);
    plain.to([&] { return value; }, [&](float v) { value = v; }, 1, 1).setEase(Ease::Linear);
    // This manager is never told where a frame begins, so a tween built between two updates sits
    // out the first one and moves in the second.
    plain.update(2, 0.25f, 0.25f);
    EXPECT_EQ(value, 0.0f);
    plain.update(3, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(Tweens, ATweenBuiltByACallbackDuringUpdateStartsInTheNextFrame) {
    float first = 0, second = 0;
    floatTween(first, 1, 0.5f).onComplete([&] { floatTween(second, 1, 1); });
    endBuildFrame();
    // The new tween gets nothing of the update that built it. Its first movement is the 0.25 s of
    // the next step.
    step(0.5f);  // first completes and builds second
    EXPECT_EQ(second, 0.0f);
    step(0.25f);
    EXPECT_FLOAT_EQ(second, 0.25f);
}

// ---- callbacks that build and kill ----

TEST_F(Tweens, ATweenMayKillItselfFromItsOwnUpdate) {
    float value = 0;
    // Declared first so that the lambda can capture it by reference; a copy taken while building
    // would hold no tween.
    Tween t;
    t = floatTween(value, 1, 1).onUpdate([&] {
        if (value >= 0.5f) t.kill();
    });
    endBuildFrame();
    // The second step brings the value to 0.5 and triggers the kill. The last two steps must not
    // move it on to 1.
    steps(4, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(t.isActive());
}

TEST_F(Tweens, ACallbackMayKillATweenLaterInTheUpdateOrder) {
    float a = 0, b = 0;
    Tween tb;
    // Built first, so it is updated first, and it kills tb in the same pass before b has been
    // written once. The lambda sees the tween that tb is given on the next line.
    floatTween(a, 1, 1).onUpdate([&] { tb.kill(); });
    tb = floatTween(b, 1, 1);
    endBuildFrame();
    step(0.25f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(tb.isActive());
}

TEST_F(Tweens, ACallbackMayKillEverythingAndBuildAgain) {
    float a = 0, b = 0, c = 0;
    floatTween(a, 1, 0.25f).onComplete([&] {
        // Also takes out b before its turn in this update, so b stays 0. The tween built right
        // after survives, which leaves a count of 1, and it starts moving with the next step.
        manager.killAll();
        floatTween(c, 1, 1);
    });
    floatTween(b, 1, 1);
    endBuildFrame();
    step(0.25f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(manager.count(), 1);
    step(0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(Tweens, OnCompleteThatReplacesItselfDoesNotBreakTheRunningCallback) {
    float value = 0;
    Tween t;
    t = floatTween(value, 1, 0.25f).setAutoKill(false).onComplete([&] {
        std::string tag = "first";
        // Replaces the callback that is running at this moment. The next line still reaches events
        // through the old lambda's captures, so the manager has to keep that lambda alive until it
        // returns.
        t.onComplete(record("second"));
        events.push_back(tag);
    });
    endBuildFrame();
    step(0.25f);
    // Rewinds the completed tween, which auto-kill left in place, so that a second completion runs
    // the new callback.
    t.gotoTime(0);
    t.play();
    step(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}

TEST(GlobalTweens, FreeFunctionsUseTheProcessWideManager) {
    // The global manager is shared by the whole process, so whatever is left in it would upset the
    // counts below.
    TweenManager::global().reset();
    float value = 0;
    Tween t = tween::to([&] { return value; }, [&](float v) { value = v; }, 2, 1).setId(-1);
    EXPECT_EQ(tween::count(), 1);
    EXPECT_EQ(tween::playing().size(), 1u);
    // This update only passes the frame the tween was built in. The next one plays its full
    // second.
    TweenManager::global().update(1, 1, 1);
    TweenManager::global().update(2, 1, 1);
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(t.isActive());
    // A delayed call hands back a handle too, so it can be tagged and killed by id like a tween.
    tween::delayedCall(0.5f, [] {}).setId(-1);
    EXPECT_EQ(tween::killById(-1), 1);
    TweenManager::global().reset();
    EXPECT_EQ(tween::count(), 0);
}

}  // namespace
}  // namespace engine::testing
