/*
 * Runs touches, mouse input and SDL finger events through whole frames and compares the gestures
 * that come out. The fixture's callbacks turn each gesture into a text line; frame() updates the
 * devices and delivers the gestures, which fills the list, and take() empties it for the next
 * check. Positions are pixels from the bottom-left corner. The lists are compared in order, so the
 * sequence of callbacks within a frame is checked too.
 */
#include <sstream>
#include <vector>

#include "InputFixture.hpp"

namespace engine::testing {
namespace {

// Records every gesture as one line, so a sequence reads as a list.
class Gestures : public InputTest {
protected:
    // The swipe test calls this again for each of its cases and expects exactly two swipes, so
    // registering a callback a second time must not make it fire twice.
    void SetUp() override {
        InputTest::SetUp();
        // The number counts the finger concerned: a second finger starts with 2, and the first of
        // two to lift also reports 2.
        gestures::onTouchStart([this](Vec2 p, int n) { add("start", p, std::to_string(n)); });
        gestures::onTouchHeld([this](Vec2 p) { add("held", p, ""); });
        gestures::onTouchUp([this](Vec2 p, int n) { add("up", p, std::to_string(n)); });
        gestures::onSwipe(
            [this](Vec2 p, gestures::SwipeDirection d) { add("swipe", p, gestures::swipeDirectionName(d)); });
    }
    // The stream prints whole floats without decimals, so 960.0f reads "960" in the expected
    // lines.
    void add(const char* what, Vec2 p, const std::string& extra) {
        std::ostringstream s;
        s << what << " " << p.x << "," << p.y;
        if (!extra.empty()) s << " " << extra;
        events.push_back(s.str());
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }

    // Takes screen pixels directly, without the normalised coordinates of an SDL finger event.
    static void touch(int id, Vec2 p, TouchPhase phase) { input::inject::touch(id, p, phase); }
    std::vector<std::string> events;
};

using Lines = std::vector<std::string>;

TEST_F(Gestures, TapIsAStartAndAnUp) {
    input::handleEvent(fingerEvent(SDL_FINGERDOWN, 1, {960, 540}));
    frame();
    EXPECT_EQ(take(), (Lines{"start 960,540 1"})) << "no held event on the frame the finger goes down";
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 540, 0.01) << "SDL's top-left y is turned into bottom-left";
    input::handleEvent(fingerEvent(SDL_FINGERUP, 1, {960, 540}));
    frame();
    EXPECT_EQ(take(), (Lines{"up 960,540 1"}));
    // An ended touch stays listed for the frame of its release and is gone one frame later.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(take().empty());
}

TEST_F(Gestures, TapInsideOneFrameStillStartsAndEnds) {
    // Both phases arrive before a single frame; the touch must not cancel itself out, and its
    // start comes before its end.
    touch(0, {100, 100}, TouchPhase::Began);
    touch(0, {100, 100}, TouchPhase::Ended);
    frame();
    EXPECT_EQ(take(), (Lines{"start 100,100 1", "up 100,100 1"}));
}

TEST_F(Gestures, HoldRaisesHeldEveryFrame) {
    touch(0, {200, 300}, TouchPhase::Began);
    // One start and three helds: a finger at rest raises held without any Moved phase.
    frames(4);
    EXPECT_EQ(take(), (Lines{"start 200,300 1", "held 200,300", "held 200,300", "held 200,300"}));
}

TEST_F(Gestures, SlowDragIsNoSwipe) {
    // 3 px per frame at 1/30 s is 90 px/s, below 1.5 in/s = 330 px/s at 220 dpi.
    touch(0, {500, 500}, TouchPhase::Began);
    frame();
    // The drag covers 20 × 3 = 60 px, well past the distance a swipe needs, so the low speed alone
    // has to rule it out.
    for (int i = 1; i <= 20; ++i) {
        touch(0, {500.0f + 3.0f * static_cast<float>(i), 500}, TouchPhase::Moved);
        frame();
    }
    for (const auto& line : take()) EXPECT_EQ(line.find("swipe"), std::string::npos) << line;
}

TEST_F(Gestures, SwipesInEachDirection) {
    struct Case {
        Vec2 step;
        const char* direction;
    };
    // 20 px per frame = 600 px/s; the swipe waits until the finger is 0.15 in = 33 px from its start.
    const Case cases[] = {
        {{20, 0}, "right"},  {{-20, 0}, "left"}, {{0, 20}, "up"}, {{0, -20}, "down"},
        {{15, 15}, "other"}, {{20, 8}, "right"},  // 22 degrees off the axis still counts as the axis
    };
    for (const auto& c : cases) {
        input::reset();
        SetUp();
        Vec2 p{960, 540};
        touch(3, p, TouchPhase::Began);
        frame();
        std::vector<std::string> swipes;
        // With a 20 px step the finger is 20, 40 and 60 px from its start. The first is below 33
        // px, so the swipe is raised on the second and third frames.
        for (int i = 0; i < 3; ++i) {
            p += c.step;
            touch(3, p, TouchPhase::Moved);
            frame();
        }
        // The direction is the last word of a swipe line; positions and held lines are dropped.
        for (const auto& line : take())
            if (line.starts_with("swipe")) swipes.push_back(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(swipes, (std::vector<std::string>{c.direction, c.direction}))
            << "step " << c.step.x << "," << c.step.y << ": the first frame is too close to the start";
    }
}

TEST_F(Gestures, TwoFingersCountUpAndDown) {
    touch(0, {100, 100}, TouchPhase::Began);
    frame();
    touch(1, {300, 100}, TouchPhase::Began);
    frame();
    touch(0, {100, 100}, TouchPhase::Ended);
    frame();
    touch(1, {300, 100}, TouchPhase::Ended);
    frame();
    // Within a frame, starts come before helds and helds before ups, whatever the finger's id. In
    // the second frame finger 1 starts before finger 0 is held; in the third, finger 1 is held
    // before finger 0 goes up.
    EXPECT_EQ(take(), (Lines{"start 100,100 1", "start 300,100 2", "held 100,100", "held 300,100",
                             "up 100,100 2", "up 300,100 1"}));
}

TEST_F(Gestures, MouseLeftButtonIsAFinger) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    // SDL counts y from the top, so 1070 on a 1080 px screen is 10 from the bottom.
    e.button.y = 1070;
    input::handleEvent(e);
    frame();
    // SDL_Event is a union, so one object serves for press, motion and release; the left button
    // number set above is still in place for the release.
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 40;
    e.motion.y = 1070;
    input::handleEvent(e);
    frame();
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 40;
    e.button.y = 1070;
    input::handleEvent(e);
    frame();
    EXPECT_EQ(take(), (Lines{"start 10,10 1", "held 40,10", "up 40,10 1"}));
    EXPECT_EQ(Input::GetTouch(0).fingerId, kMouseFingerId);

    // Mouse events that SDL synthesises from a touch screen are not a second finger.
    e.type = SDL_MOUSEBUTTONDOWN;
    // Without this filter a touch screen would report one finger twice, as a touch and as a mouse.
    e.button.which = SDL_TOUCH_MOUSEID;
    input::handleEvent(e);
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(Gestures, InjectedMouseDragsItsFinger) {
    input::inject::mousePosition({50, 60});
    input::inject::keyDown("Mouse0");
    frame();
    // Only the pointer moves here; the finger opened by Mouse0 has to follow it.
    input::inject::mousePosition({55, 60});
    frame();
    input::inject::keyUp("Mouse0");
    frame();
    EXPECT_EQ(take(), (Lines{"start 50,60 1", "held 55,60", "up 55,60 1"}));
}

TEST_F(Gestures, SwitchedOffRaisesNothingAndForgetsFingers) {
    touch(0, {100, 100}, TouchPhase::Began);
    frame();
    gestures::setEnabled(false);
    frame();
    // The finger lifts while gestures are off, so switching them on again must not bring out a
    // late up.
    touch(0, {100, 100}, TouchPhase::Ended);
    frame();
    gestures::setEnabled(true);
    frame();
    EXPECT_EQ(take(), (Lines{"start 100,100 1"})) << "no held and no up for a finger forgotten while off";
}

TEST_F(Gestures, DeliveredOncePerFrame) {
    touch(0, {100, 100}, TouchPhase::Began);
    frame();
    // frame() has already delivered this frame's gestures, so a second delivery must add nothing.
    gestures::deliver();
    EXPECT_EQ(take().size(), 1u);
}

}  // namespace
}  // namespace engine::testing
