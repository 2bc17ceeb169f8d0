/*
 * Plays scripted finger and mouse input into the game and checks which input event, stick position
 * and chosen object come out on each frame. The order is the same throughout: pick a touch scheme
 * if the default is not wanted, register objects if the scheme needs them, inject the events, run
 * one frame, then read the result. The injected events are consumed by that frame, so results are
 * read before the next one runs. A finger stays down between its Began and Ended events, even on
 * frames with no event.
 */
#include <cmath>
#include <optional>

#include "InputGameFixture.hpp"
#include "engine/core/Time.hpp"

namespace input_test {
namespace {

namespace inject = engine::input::inject;
using engine::TouchPhase;
using engine::Vec2;

using TouchGestures = InputGameTest;

// One event of a finger, in screen pixels. Several in one step all arrive before the same frame.
struct Finger {
    Vec2 position;
    TouchPhase phase;
};

// An empty finger list is a frame in which the finger does nothing new, not one in which it has
// lifted. An empty index means the step does not check the choice, while -1 means that nothing may
// be chosen.
struct TouchStep {
    std::vector<Finger> fingers;  // finger 1's events this frame
    InputType expect;
    std::optional<int> index;  // touchObjectIndex as a consumer reads it
};

struct TouchCase {
    const char* name;
    TouchScheme scheme;
    // The expected index of a step is a position in this list.
    std::vector<Vec2> objects;  // one registered touch group, screen pixels
    float scale;
    std::vector<TouchStep> steps;
};

// The middle of a 1920 by 1080 screen, the size behind the distances in the table.
constexpr Vec2 kMid{960, 540};

TEST_F(TouchGestures, EachSchemeTurnsTouchesIntoEvents) {
    using enum InputType;
    using P = TouchPhase;
    // The reach for choosing an object is 0.15 of the screen height times the scale: 0.15 × 1080 =
    // 162 px at scale 1. A touch 150 px away is therefore in, one at 170 px is out, and at scale
    // 0.5 the reach is 81 px, so 100 px is out too.
    const std::vector<Vec2> two{{400, 300}, {900, 300}};
    // Under Guide the first moved frame releases the button, so lifting later gives None; under
    // Simple neither the drag nor the lift after it gives an event. Focus and Interact press on
    // touching, and the choice must last through the lifting frame so that a reader of button1Up
    // still finds it. SlideH waits for the lift, since a touch could still become a swipe. Its
    // centre ends at 0.8 × 1920 = 1536, and that pixel already counts as the edge.
    const TouchCase cases[] = {
        {"Guide: a tap is the action button",
         TouchScheme::Guide,
         {},
         1,
         {{{{kMid, P::Began}}, button1Down, {}}, {{{kMid, P::Ended}}, button1Up, {}}}},
        {"Guide: a finger held still holds it",
         TouchScheme::Guide,
         {},
         1,
         {{{{kMid, P::Began}}, button1Down, {}},
          {{}, button1Move, {}},
          {{}, button1Move, {}},
          {{{kMid, P::Ended}}, button1Up, {}}}},
        {"Guide: a drag lets go of the button on its first moved frame",
         TouchScheme::Guide,
         {},
         1,
         {{{{kMid, P::Began}}, button1Down, {}},
          {{{kMid + Vec2{30, 0}, P::Moved}}, button1Up, {}},
          {{{kMid + Vec2{60, 0}, P::Moved}}, None, {}},
          {{{kMid + Vec2{60, 0}, P::Ended}}, None, {}}}},
        {"Simple: any tap",
         TouchScheme::Simple,
         {},
         1,
         {{{{kMid, P::Began}}, button1Down, {}}, {{}, None, {}}, {{{kMid, P::Ended}}, button1Up, {}}}},
        {"Simple: a drag does not release",
         TouchScheme::Simple,
         {},
         1,
         {{{{kMid, P::Began}}, button1Down, {}},
          {{{kMid + Vec2{30, 0}, P::Moved}}, None, {}},
          {{{kMid + Vec2{30, 0}, P::Ended}}, None, {}}}},
        {"Focus: a tap near an object chooses it until the end of the frame it lifts",
         TouchScheme::Focus,
         two,
         1,
         {{{{{420, 310}, P::Began}}, button1Down, 0},
          {{}, None, 0},
          {{{{420, 310}, P::Ended}}, button1Up, 0},
          {{}, None, -1}}},
        {"Focus: 170 px is beyond 0.15 of the screen height",
         TouchScheme::Focus,
         two,
         1,
         {{{{{400, 470}, P::Began}}, None, -1}, {{{{400, 470}, P::Ended}}, None, -1}}},
        {"Focus: 150 px is within it",
         TouchScheme::Focus,
         two,
         1,
         {{{{{400, 450}, P::Began}}, button1Down, 0}}},
        {"Focus: the canvas scale shrinks the reach",
         TouchScheme::Focus,
         two,
         0.5f,
         {{{{{400, 400}, P::Began}}, None, -1}}},
        {"Focus: the first of equal distances wins",
         TouchScheme::Focus,
         {{400, 300}, {600, 300}},
         1,
         {{{{{500, 300}, P::Began}}, button1Down, 0}}},
        {"Focus: nothing registered chooses nothing",
         TouchScheme::Focus,
         {},
         1,
         {{{{{400, 300}, P::Began}}, None, -1}, {{{{400, 300}, P::Ended}}, None, -1}}},
        {"Interact: the nearest object",
         TouchScheme::Interact,
         two,
         1,
         {{{{{880, 280}, P::Began}}, button1Down, 1}, {{{{880, 280}, P::Ended}}, button1Up, 1}}},
        {"SlideH: a tap in the centre confirms on lifting",
         TouchScheme::SlideH,
         two,
         1,
         {{{{kMid, P::Began}}, None, {}}, {{{kMid, P::Ended}}, button1Down, 0}}},
        {"SlideH: a tap near the edge goes back",
         TouchScheme::SlideH,
         two,
         1,
         {{{{{100, 540}, P::Began}}, None, {}}, {{{{100, 540}, P::Ended}}, button0Down, -1}}},
        {"SlideH: the centre's right edge is outside",
         TouchScheme::SlideH,
         two,
         1,
         {{{{{1536, 540}, P::Began}}, None, {}}, {{{{1536, 540}, P::Ended}}, button0Down, -1}}},
        {"Null: touches do nothing",
         TouchScheme::Null,
         two,
         1,
         {{{{kMid, P::Began}}, None, {}}, {{{kMid, P::Ended}}, None, {}}}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with fresh input state, so a finger left down by a case that ends
        // without Ended cannot reach the next one.
        TearDown();
        SetUp();
        frames(1);
        in().setTouchScheme(c.scheme);
        std::vector<engine::Object*> objects;
        for (Vec2 p : c.objects) {
            engine::Object* o = engine::Object::create("touchable");
            o->transform().setPosition(p);
            objects.push_back(o);
        }
        // With no objects the call is left out altogether, so those cases cover a scheme that has
        // had no group registered.
        if (!objects.empty()) in().registerTouchObjects(objects, c.scale);
        size_t i = 0;
        for (const TouchStep& s : c.steps) {
            for (const Finger& f : s.fingers) inject::touch(1, f.position, f.phase);
            frames(1);
            // Comparing names and not enum values makes a failure readable.
            EXPECT_EQ(name(lastEvent()), name(s.expect)) << "step " << i;
            if (s.index) {
                EXPECT_EQ(lastTouchIndex(), *s.index) << "step " << i;
            }
            ++i;
        }
    }
}

TEST_F(TouchGestures, DragIsAFloatingStickThatTrailsTheFinger) {
    frames(1);
    ASSERT_EQ(in().touchScheme(), TouchScheme::Guide);
    EXPECT_FLOAT_EQ(in().joystickRatius, 61.6f);
    EXPECT_FLOAT_EQ(in().touchMoveThreshold, 8.8f);
    inject::touch(1, {500, 500}, TouchPhase::Began);
    frames(1);
    inject::touch(1, {530, 500}, TouchPhase::Moved);
    frames(1);
    EXPECT_EQ(name(lastEvent()), "button1Up");
    // The stick is the finger's distance from where it landed divided by joystickRatius: 30 / 61.6
    // = 0.487. The 8.8 px threshold decides whether a drag has begun but is not subtracted from
    // it.
    EXPECT_NEAR(in().thumbstick_left[0].x, 0.487f, 0.005f);
    EXPECT_NEAR(in().thumbstick_left[0].y, 0, 1e-5);
    EXPECT_NEAR(in().xAxis, 0.487f, 0.005f);

    inject::touch(1, {600, 500}, TouchPhase::Moved);
    frames(1);
    // The value is taken before the centre moves: 100 / 61.6 = 1.623. The centre is then pulled to
    // 600 - 61.6 = 538.4, so the next frame, with the finger still, measures exactly one radius.
    // Readers of the stick must expect a length above 1 on such a frame.
    EXPECT_NEAR(in().thumbstick_left[0].length(), 1.623f, 0.005f) << "past the rim on this frame";
    EXPECT_NEAR(in().origin.x, 600 - 61.6f, 0.01f) << "the centre was dragged after the finger";
    frames(1);
    EXPECT_NEAR(in().thumbstick_left[0].length(), 1.0f, 0.005f) << "the finger held on the rim";

    inject::touch(1, {600, 560}, TouchPhase::Moved);
    frames(1);
    Vec2 up = in().thumbstick_left[0];
    // From the dragged centre the finger is now 60 px up, which gives 60 / 61.6, about 0.97.
    EXPECT_GT(up.y, 0.5f) << "a drag upwards steers upwards";

    inject::touch(1, {600, 560}, TouchPhase::Ended);
    frames(1);
    EXPECT_NEAR(in().thumbstick_left[0].length(), 0, 1e-5) << "the stick lets go with the finger";
    EXPECT_FALSE(in().touching);
}

TEST_F(TouchGestures, TheFirstTouchEventOfAFrameWins) {
    frames(1);
    in().setTouchScheme(TouchScheme::Simple);
    // Both events land in one frame, which can carry only one result. The press is kept and the
    // release is dropped with a log line.
    inject::touch(1, kMid, TouchPhase::Began);
    inject::touch(1, kMid, TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(name(lastEvent()), "button1Down");
    // The log line carries the frame number, so it has to be built before another frame runs.
    std::string line = "touchKeyCode=button1Up blocked " + std::to_string(engine::Time::frameCount);
    EXPECT_EQ(logs.count(line), 1) << line;
}

TEST_F(TouchGestures, MouseIsAFinger) {
    frames(1);
    // The position is set before the button goes down, so the drag is measured from x = 700.
    // Moving to 760 gives 60 / 61.6, about 0.97, without any further button event.
    inject::mousePosition({700, 400});
    inject::keyDown("Mouse0");
    frames(1);
    EXPECT_EQ(name(lastEvent()), "button1Down");
    inject::mousePosition({760, 400});
    frames(1);
    EXPECT_GT(in().thumbstick_left[0].x, 0.9f) << "a mouse drag steers like a finger";
    inject::keyUp("Mouse0");
    frames(1);
}

TEST_F(TouchGestures, BlockedTouchesAreIgnored) {
    frames(1);
    in().blockCurrentScheme();
    inject::touch(1, kMid, TouchPhase::Began);
    frames(1);
    EXPECT_EQ(name(lastEvent()), "None");
    // Blocking stops the touch from being tracked at all, not just its event from being sent.
    EXPECT_FALSE(in().touching);
}

// A swipe that goes on keeps turning pages at a steady interval. The finger covers 30 × 20 = 600
// px from x = 960, so it stays on the screen in both directions.
TEST_F(TouchGestures, SlideHPagesWithEachSwipeInterval) {
    struct Case {
        const char* name;
        float step;  // px per frame, fast enough to be a swipe
        const char* event;
    };
    const Case cases[] = {{"a rightward swipe shows the page on the left", 20, "Left"},
                          {"a leftward swipe shows the page on the right", -20, "Right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        frames(1);
        in().setTouchScheme(TouchScheme::SlideH);
        engine::Object* page = engine::Object::create("page");
        in().registerTouchObjects({page}, 1);
        Vec2 p{960, 540};
        inject::touch(1, p, TouchPhase::Began);
        frames(1);
        std::vector<double> steps;
        for (int f = 0; f < 30; ++f) {
            p.x += c.step;
            inject::touch(1, p, TouchPhase::Moved);
            frames(1);
            std::string e = name(lastEvent());
            // Frames between two page turns must be silent, and a turn in the wrong direction
            // fails here as well.
            if (e == c.event)
                steps.push_back(engine::Time::realtimeSinceStartup);
            else
                EXPECT_EQ(e, "None") << "frame " << f;
        }
        inject::touch(1, p, TouchPhase::Ended);
        frames(1);
        // A still tap in the centre confirms on lifting under this scheme, so having moved must
        // cancel that.
        EXPECT_EQ(name(lastEvent()), "None") << "a moved touch confirms nothing on lifting";
        // Three page turns give two gaps to measure. With fewer than two turns the loop below
        // would pass without checking anything.
        ASSERT_GE(steps.size(), 3u);
        for (size_t i = 1; i < steps.size(); ++i) {
            double gap = steps[i] - steps[i - 1];
            // A turn can only happen on a frame, so it may come up to one kFrame after the 0.25 s
            // have passed but never before. The 1e-4 absorbs rounding in the clock values.
            EXPECT_GE(gap, 0.25 - 1e-4) << "step " << i;
            EXPECT_LE(gap, 0.25 + kFrame + 1e-4) << "step " << i;
        }
    }
}

}  // namespace
}  // namespace input_test
