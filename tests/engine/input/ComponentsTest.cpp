// The input components inside running frames: the on-screen joystick follows a
// finger, and the gesture controller delivers gestures during Update.

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/Gestures.hpp"
#include "engine/input/Inject.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/input/Register.hpp"
#include "engine/input/TouchGestureController.hpp"
#include "support/EngineTest.hpp"

namespace engine {
namespace {

class InputComponents : public testing_support::EngineTest {
protected:
    // Input state is global, so it is reset here and again in TearDown. The 1000 by 500 screen
    // fixes the numbers used below: the left half ends at x = 500.
    void SetUp() override {
        EngineTest::SetUp();
        input::reset();
        registerInputTypes();
        input::install();
        device::setScreenSize(1000, 500);
        device::setDpi(220);
    }
    void TearDown() override {
        EngineTest::TearDown();
        input::reset();
    }
    // The scene's object owns the component, so the reference is good only while that object
    // lives. The radius of 50 is the divisor for the axis values below.
    OnScreenJoystick& joystick() {
        Object* o = Object::create("MainJoystick", &scene());
        auto& j = o->AddComponent<OnScreenJoystick>();
        j.useTouch = true;
        j.radius = 50;
        return j;
    }
};

TEST_F(InputComponents, TypesAreRegistered) {
    EXPECT_NE(types().find("OnScreenJoystick"), nullptr);
    EXPECT_NE(types().find("TouchGestureController"), nullptr);
}

TEST_F(InputComponents, JoystickFollowsAFingerInsideItsArea) {
    OnScreenJoystick& j = joystick();
    input::inject::touch(1, {700, 200}, TouchPhase::Began);  // right half: outside the default area
    frames(1);
    EXPECT_FALSE(j.isTouching());

    input::inject::touch(2, {100, 100}, TouchPhase::Began);
    frames(1);
    EXPECT_TRUE(j.isTouching());
    EXPECT_EQ(j.centerPosition(), (Vec2{100, 100})) << "floating: the centre is where the finger went down";
    // 25 to the right of the centre over a radius of 50 gives 0.5.
    input::inject::touch(2, {125, 100}, TouchPhase::Moved);
    frames(1);
    EXPECT_NEAR(j.axisValue().x, 0.5f, 1e-4);
    // 200 above the centre is four radii, so the axis is cut to 1 and the knob stops at 100 + 50 =
    // 150.
    input::inject::touch(2, {100, 300}, TouchPhase::Moved);
    frames(1);
    EXPECT_NEAR(j.axisValue().y, 1.0f, 1e-4) << "clamped to length 1";
    EXPECT_EQ(j.knobPosition(), (Vec2{100, 150})) << "the knob stays on the rim";

    // The axis reads zero at once, without a frame, but the finger is let go only when the next
    // frame runs.
    j.enable = false;
    EXPECT_EQ(j.axisValue(), (Vec2{}));
    frames(1);
    EXPECT_FALSE(j.isTouching()) << "switching it off lets the finger go";
    j.enable = true;
    input::inject::touch(2, {100, 300}, TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(j.axisValue(), (Vec2{}));
}

TEST_F(InputComponents, GestureControllerDeliversDuringUpdate) {
    Object* o = Object::create("TouchGestures", &scene());
    o->AddComponent<TouchGestureController>();
    int starts = 0;
    // Registered before the touch is injected, and called from within the frame, not by
    // inject::touch itself.
    gestures::onTouchStart([&](Vec2, int) { ++starts; });
    input::inject::touch(0, {10, 10}, TouchPhase::Began);
    frames(1);
    EXPECT_EQ(starts, 1);
    // Calls the method by its registered name, as scene data would, so this covers the
    // registration as well as the effect on the shared gesture state.
    EXPECT_TRUE(types().invoke(*o->GetComponent<TouchGestureController>(), "DisableGestures"));
    EXPECT_FALSE(gestures::enabled());
}

}  // namespace
}  // namespace engine
