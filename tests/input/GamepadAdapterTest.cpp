/*
 * Checks the gamepad adapter, the path from a vibration call to the controller's rumble, vibration
 * data read from JSON and the title menu's input check. Input is injected as device state, and a
 * frame has to run before the adapter and the unified input show it. Rumble is judged through the
 * engine's last request, which outlives a test, so the tests mark it first, then act, then look
 * for a newer one.
 */
#include <algorithm>

#include "InputGameFixture.hpp"
#include "core/Const.hpp"
#include "core/GameLoader.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Controllers.hpp"
#include "input/VibrationSequence.hpp"

namespace input_test {
namespace {

namespace inject = engine::input::inject;

using GamepadAdapter = InputGameTest;

// The engine keeps the last rumble request for the whole run; a marker tells a new one apart.
constexpr int kMarkerMs = 987654;
// The marker travels in the duration, with both strengths 0; call it before the action under test,
// because it overwrites the last request.
void markVibration() { engine::input::vibrate(4, 0, 0, kMarkerMs); }
// Empty means that nothing was sent or that the marker is still the last request. Of several
// requests since the mark, the latest is returned.
std::optional<engine::input::VibrationRequest> vibrationSinceMark() {
    auto r = engine::input::lastVibration();
    if (r && r->ms == kMarkerMs) return std::nullopt;
    return r;
}

// The two statics follow opposite rules: the instance stays with the first adapter, while the flag
// is overwritten by the newest. With PadA true and PadB false the instance is PadA and the flag is
// false.
TEST_F(GamepadAdapter, FirstAdapterIsTheInstanceAndTheLastSetsTheFlag) {
    PadloomTest& first = adapter("PadA", true);
    PadloomTest& second = adapter("PadB", false);
    EXPECT_EQ(PadloomTest::instance.get(), &first);
    EXPECT_FALSE(PadloomTest::mUsePadloom);
    EXPECT_TRUE(logs.contains("player: Player0"));
    EXPECT_EQ(engine::Time::targetFrameRate, 30);
    EXPECT_EQ(engine::Time::vSyncCount, 0);

    // PadB is still alive at this point but does not move up; the instance stays empty until
    // another adapter wakes.
    engine::Object::Destroy(&first.gameObject());
    frames(1);
    EXPECT_FALSE(PadloomTest::instance) << "a destroyed adapter is no instance";
    PadloomTest& third = adapter("PadC", true);
    EXPECT_EQ(PadloomTest::instance.get(), &third) << "the next adapter created takes over";
    EXPECT_TRUE(PadloomTest::mUsePadloom);
    (void)second;
}

TEST_F(GamepadAdapter, PauseAnswersTheAdapterAndThePauseScreenAlike) {
    PadloomTest& pad = adapter("Pad", true);
    frames(1);
    EXPECT_EQ(name(pad.TransformToMenuInputInputType()), "None");
    EXPECT_EQ(pad.GetLastController(), "") << "no input yet";
    inject::keyDown("P");
    frames(1);
    EXPECT_TRUE(pad.pause) << "the adapter's own read this frame";
    EXPECT_EQ(name(pad.TransformToMenuInputInputType()), "Pause") << "the pause screen's call";
    EXPECT_EQ(pad.GetLastController(), "Keyboard");
    EXPECT_EQ(name(lastEvent()), "None") << "the unified input never produces Pause";
    frames(1);
    EXPECT_EQ(name(pad.TransformToMenuInputInputType()), "None") << "only the frame it went down";

    inject::controllerButton(1, 0, true);
    frames(1);
    EXPECT_TRUE(pad.submit) << "the library's Submit is the bottom face button";
    // The last controller follows the newest input, so it has moved from the keyboard to the
    // joystick.
    ASSERT_TRUE(pad.lastController.has_value());
    EXPECT_EQ(pad.lastController->type, engine::gamepad::ControllerType::Joystick);
}

TEST_F(GamepadAdapter, AdapterReadsTheMainActions) {
    PadloomTest& pad = adapter("Pad", true);
    // The stick and Escape arrive in the same frame. The adapter keeps a field for both, while the
    // unified input reports one event, here the direction.
    inject::controllerAxis(1, engine::ControllerAxis::LeftX, 1);
    inject::keyDown("Escape");
    frames(1);
    EXPECT_FLOAT_EQ(pad.x, 1);
    EXPECT_TRUE(pad.cancle);
    EXPECT_EQ(name(lastEvent()), "Right") << "the unified input reads the library through the adapter";
}

// At 30 frames a second the 2.5 s are 75 frames. The check at f == 60 comes about 2 s after the
// request and the loop ends at 3 s, so one lies before the repeat and the other after it.
TEST_F(GamepadAdapter, VibrationIsRepeatedOnceUnlessCancelled) {
    struct Case {
        const char* name;
        int32_t cancelAfterFrames;  // -1: never
        bool repeated;
    };
    const Case cases[] = {{"a request is sent again after 2.5 s", -1, true},
                          {"a stop within 2.5 s cancels the repeat", 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        frames(1);
        markVibration();
        // 125 on the left motor asks for a pulse; the same on the right one is below its range
        GamepadManager::setupVibration(0, 125, 0);
        // The test makes no such object itself; the static call creates it.
        EXPECT_NE(engine::Object::Find("GamepadManager"), nullptr);
        EXPECT_FALSE(vibrationSinceMark()) << "the first request is the caller's";
        for (int f = 0; f < 90; ++f) {
            // Zero on both motors is the stop request; sent after 30 frames, about 1 s, it comes
            // before the repeat is due.
            if (f == c.cancelAfterFrames) GamepadManager::setupVibration(0, 0, 0);
            frames(1);
            if (f == 60) {
                EXPECT_FALSE(vibrationSinceMark()) << "not before 2.5 s";
            }
        }
        auto sent = vibrationSinceMark();
        EXPECT_EQ(sent.has_value(), c.repeated);
        if (sent) {
            EXPECT_EQ(sent->ms, 3) << "motor strength 125 asks for a 3 ms pulse";
        }
    }
}

TEST_F(GamepadAdapter, PadVibrationReachesControllerRumble) {
    frames(1);
    markVibration();
    Const::PadSetVibration(0, 200, 0);
    auto sent = vibrationSinceMark();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->ms, 50);
    EXPECT_EQ(sent->controller, 0) << "before any pad input: every connected pad";

    inject::controllerButton(2, 3, true);
    frames(1);
    Const::PadSetVibration(0, 1, 0);
    // The request before this one carried controller 0, so a 2 also proves that the weak strength
    // of 1 was sent on.
    EXPECT_EQ(engine::input::lastVibration()->controller, 2) << "the pad the player used last";
}

TEST_F(GamepadAdapter, VibrationSequencesFromJson) {
    VibrationSequence s = VibrationSequence::CreateFromJSON(
        R"({"items": [{"startMillis": 300, "endMillis": 400, "text": "b"},
                      {"startMillis": 100, "endMillis": 250, "text": "a"}], "cursor": 1})");
    ASSERT_EQ(s.items.size(), 2u);
    EXPECT_EQ(s.cursor, 1);
    // Reading keeps the order of the JSON, b before a; the comparer sorts by start time, so a with
    // 100 moves ahead of b with 300.
    std::sort(s.items.begin(), s.items.end(), VibrationTimerComparer());
    EXPECT_EQ(s.items[0].text, "a");
    EXPECT_FLOAT_EQ(s.items[0].endMillis, 250);
    // The result is 1 when the first argument starts later, here 300 against 100, and 0 for equal
    // starts.
    EXPECT_EQ(VibrationTimerComparer().Compare(s.items[1], s.items[0]), 1);
    EXPECT_EQ(VibrationTimerComparer().Compare(s.items[0], s.items[0]), 0);

    // Fields missing from the JSON keep their defaults instead of failing the read.
    VibrationTimer t = VibrationTimer::CreateFromJSON(R"({"startMillis": 5})");
    EXPECT_FLOAT_EQ(t.startMillis, 5);
    EXPECT_EQ(t.text, "");
    // Text that cannot be parsed gives an empty sequence and a log entry; no exception reaches the
    // caller.
    VibrationSequence bad = VibrationSequence::CreateFromJSON("{not json");
    EXPECT_TRUE(bad.items.empty());
    EXPECT_TRUE(logs.contains("VibrationSequence exception:"));
}

TEST_F(GamepadAdapter, AnyInputOpensTheTitleMenu) {
    // The hook has to be set before it can be called, so the test stops here if it is not.
    ASSERT_TRUE(GameLoader::anyInput);
    frames(1);
    EXPECT_FALSE(GameLoader::anyInput());
    inject::keyDown("Return");
    frames(1);
    EXPECT_TRUE(GameLoader::anyInput());
}

}  // namespace
}  // namespace input_test
