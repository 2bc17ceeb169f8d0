// Routines and delayed calls: waits on scaled and real time, frames, conditions,
// nesting, and stopping with their owner.

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

class Host : public Component {};

// The mark comes from the real-time clock in both branches, so a scaled wait shows what it cost in
// real time: 1 s of scaled waiting at half speed marks about 2.
Routine waitThenMark(float seconds, bool realtime, float* doneAt) {
    if (realtime)
        co_await waitRealtime(seconds);
    else
        co_await wait(seconds);
    *doneAt = static_cast<float>(Time::realtimeSinceStartup);
}

Routine countFrames(int* n) {
    for (;;) {
        ++*n;
        co_await nextFrame();
    }
}

Routine child(std::vector<int>* log) {
    log->push_back(1);
    co_await wait(0.1f);
    log->push_back(2);
}

// Awaiting child runs it in place, so parent writes 3 only after child has written 1 and 2 and
// ended.
Routine parent(std::vector<int>* log) {
    log->push_back(0);
    co_await child(log);
    log->push_back(3);
}

using RoutineTest = testing_support::EngineTest;

TEST_F(RoutineTest, WaitsResumeAtTheRightTime) {
    struct Case {
        const char* name;
        float timeScale;
        bool realtime;
        float expectedRealSeconds;
    };
    const Case cases[] = {
        {"scaled wait at normal speed", 1.0f, false, 1.0f},
        {"scaled wait at half speed takes twice as long", 0.5f, false, 2.0f},
        {"real-time wait ignores a stopped clock", 0.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case puts realtimeSinceStartup back near zero, which lets doneAt
        // be compared with a plain duration.
        Engine::reset();
        Scene* s = SceneManager::CreateScene("t");
        auto& host = Object::create("h", s)->AddComponent<Host>();
        Time::timeScale = c.timeScale;
        // A routine that never resumes leaves -1 here and fails the comparison below.
        float doneAt = -1;
        host.StartCoroutine(waitThenMark(1.0f, c.realtime, &doneAt));
        // 100 frames of 0.05 s give 5 s of real time, enough for the longest case of 2 s. The
        // tolerance below is one such frame plus rounding, because a wait can only end on a frame.
        frames(100, 0.05f);
        EXPECT_NEAR(doneAt, c.expectedRealSeconds, 0.051f);
    }
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    auto& host = Object::create("h", &scene())->AddComponent<Host>();
    int n = 0;
    host.StartCoroutine(countFrames(&n));
    EXPECT_EQ(n, 1);
    frames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, NestedRoutineResumesTheParentWhenItEnds) {
    auto& host = Object::create("h", &scene())->AddComponent<Host>();
    std::vector<int> log;
    host.StartCoroutine(parent(&log));
    // Both entries exist before any frame has run: StartCoroutine runs parent into child and on to
    // child's wait.
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    frames(5);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, StopsWhenTheOwnerIsDeactivatedOrDestroyed) {
    Object* o = Object::create("h", &scene());
    auto& host = o->AddComponent<Host>();
    int n = 0;
    host.StartCoroutine(countFrames(&n));
    o->SetActive(false);
    o->SetActive(true);
    frames(3);
    // The object was active again before the first frame, yet n stays 1: deactivation ends a
    // routine for good and does not pause it.
    EXPECT_EQ(n, 1);
    host.StartCoroutine(countFrames(&n));
    Object::Destroy(o);
    frames(3);
    EXPECT_EQ(n, 3);  // ran once when started, once in the frame of the destroy
    EXPECT_EQ(routines::count(), 0);
}

TEST_F(RoutineTest, UntilWaitsForTheCondition) {
    auto& host = Object::create("h", &scene())->AddComponent<Host>();
    bool open = false, passed = false;
    // The pointers are parameters, not captures, because parameters are copied into the
    // coroutine's own frame. Captures would live in the temporary lambda, which is gone by the
    // time the routine resumes.
    host.StartCoroutine([](bool* o, bool* p) -> Routine {
        co_await until([o] { return *o; });
        *p = true;
    }(&open, &passed));
    frames(3);
    EXPECT_FALSE(passed);
    open = true;
    frames(1);
    EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, InvokeRepeatingFiresOnScheduleUntilCancelled) {
    auto& host = Object::create("h", &scene())->AddComponent<Host>();
    int calls = 0;
    host.InvokeRepeating(
        "TotalTimer", [&] { ++calls; }, 0, 1.0f);
    // With a delay of 0 the first call comes in the first frame. The 2 s that follow add two calls
    // at an interval of 1 s, giving 3.
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(60);  // 2 s
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(host.IsInvoking("TotalTimer"));
    host.CancelInvoke("TotalTimer");
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(host.IsInvoking("TotalTimer"));
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt) {
    auto& host = Object::create("h", &scene())->AddComponent<Host>();
    host.StartCoroutine([]() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("broken step");
    }());
    // The exception leaves the routine inside a frame, after StartCoroutine has returned, so the
    // frame loop has to survive it and drop the routine.
    frames(2);
    ASSERT_EQ(logs.errors().size(), 1u);
    EXPECT_NE(logs.errors()[0].find("broken step"), std::string::npos);
    EXPECT_EQ(routines::count(), 0);
}

}  // namespace
