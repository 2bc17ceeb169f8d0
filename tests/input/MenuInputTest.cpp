/*
 * Checks how MenuInput turns keys, pads, sticks and touches into one event per frame and a
 * steering vector, and how it keeps its touch schemes, touch objects and player places. The
 * polling tests inject device state, run a frame and read the event that the consumer received
 * after the pump; the bookkeeping tests call MenuInput directly. Both work on the same singleton,
 * which the fixture resets, so table tests repeat TearDown and SetUp to start a case afresh.
 */
#include <cmath>
#include <functional>

#include "InputGameFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Controllers.hpp"
#include "engine/input/OnScreenJoystick.hpp"

namespace input_test {
namespace {

namespace inject = engine::input::inject;
using engine::ControllerAxis;
using engine::Vec2;

using Polling = InputGameTest;

// One frame of a case: the device change is made, a frame runs, then the event is compared.
struct Step {
    std::function<void()> before;  // device changes that take effect this frame
    InputType expect;
};

// The steps of a case build on one another, since a key or axis keeps its state until a later step
// changes it.
struct PollCase {
    const char* name;
    bool padloom;  // a gamepad adapter with the library in use sits in the scene
    std::vector<Step> steps;
    Vec2 stick;  // thumbstick_left of stick 1 after the last step
};

// The closure copies the pointer, not the characters, so k has to outlive it; the string literals
// passed here do.
std::function<void()> key(const char* k, bool down) {
    return [=] { down ? inject::keyDown(k) : inject::keyUp(k); };
}
std::function<void()> axis(const char* a, float v) {
    return [=] { inject::axis(a, v); };
}
// Used for a frame without a device change, in which held keys stay held.
const std::function<void()> nothing = [] {};

TEST_F(Polling, EventsAndSticksFromEveryDevice) {
    using enum InputType;
    // The flag picks the read path: raw axes, or the library through an adapter. A vector of 0.5
    // steps on the library path but not on the raw one. In the library case 0.6 less the dead zone
    // of 0.2, over the remaining 0.8, gives that 0.5. Between pad and stick the larger amount
    // steers: -0.9 beats 0.5, while -0.5 against 0.5 is a tie and gives 0.5.
    const PollCase cases[] = {
        {"space is the action button: down, held, up",
         false,
         {{key("Space", true), button1Down},
          {nothing, button1Move},
          {key("Space", false), button1Up},
          {nothing, None}},
         {}},
        {"escape is the back button",
         false,
         {{key("Escape", true), button0Down}, {nothing, button0Move}, {key("Escape", false), button0Up}},
         {}},
        {"X is the third button", false, {{key("X", true), button2Down}, {key("X", false), button2Up}}, {}},
        {"controller 1's right face button is the action button",
         false,
         {{[] { inject::controllerButton(1, 1, true); }, button1Down}, {nothing, button1Move}},
         {}},
        {"controller 2 is not polled while one stick is",
         false,
         {{[] { inject::controllerButton(2, 1, true); }, None}},
         {}},
        {"stick 0.5 steers without a step on the raw branch",
         false,
         {{axis("leftstick1horizontal", 0.5f), None}, {nothing, None}},
         {0.5f, 0}},
        {"library axis 0.5 steps past the library's threshold",
         true,
         // leftx 0.6 is 0.5 past the action's 0.2 dead zone
         {{[] { inject::controllerAxis(1, ControllerAxis::LeftX, 0.6f); }, Right}, {nothing, None}},
         {0.5f, 0}},
        {"the pad beats a weaker stick",
         false,
         {{[] { inject::axis("dpad1_horizontal", -0.9f), inject::axis("leftstick1horizontal", 0.5f); },
           Left}},
         {-0.9f, 0}},
        {"the stick wins a tie; the pushed pad still steps",
         false,
         {{[] { inject::axis("dpad1_horizontal", -0.5f), inject::axis("leftstick1horizontal", 0.5f); },
           Left}},
         {0.5f, 0}},
        {"the stick's vertical axis is turned up", false, {{axis("leftstick1vertical", -1), Up}}, {0, 1}},
        {"the pad's vertical axis is not", false, {{axis("dpad1_vertical", -1), Down}}, {0, -1}},
        {"back in the centre re-arms at once",
         false,
         {{axis("leftstick1horizontal", 1), Right},
          {nothing, None},
          {axis("leftstick1horizontal", 0), None},
          {axis("leftstick1horizontal", 1), Right}},
         {1, 0}},
        {"an arrow key steps once per press",
         false,
         {{key("DownArrow", true), Down},
          {nothing, None},
          {key("DownArrow", false), None},
          {nothing, None},
          {nothing, None},
          {nothing, None},
          {key("DownArrow", true), Down}},
         {0, -0.1f}},
        {"library buttons: LB, RB and the left stick button pushed left",
         true,
         {{key("Q", true), buttonL1},
          {key("E", true), buttonR1},
          {[] { inject::keyUp("Q"), inject::keyUp("E"), inject::keyDown("LeftArrow"); }, Left},
          {key("F", true), buttonL2}},
         {-1, 0}},
        {"library submit and the fourth button",
         true,
         {{key("Return", true), button1Down},
          {key("Return", false), button1Up},
          {key("C", true), button3Down}},
         {}},
    };
    for (const PollCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Made before the first frame, so the library path is already in use when the first step
        // is read.
        if (c.padloom) adapter("Pad", true);
        frames(1);  // the pump starts and sets the scene's scheme
        size_t i = 0;
        for (const Step& s : c.steps) {
            s.before();
            // Exactly one frame per step, because down and up events last a single frame and a
            // second one would hide them.
            frames(1);
            EXPECT_EQ(name(lastEvent()), name(s.expect)) << "step " << i;
            // With one stick polled, slot 0, the combined event, equals slot 1, and slot 2 stays
            // None.
            EXPECT_EQ(name(in().GetInput(1)), name(in().GetInput(0))) << "step " << i;
            EXPECT_EQ(name(in().GetInput(2)), "None") << "step " << i;
            ++i;
        }
        // The tolerance is wide because keyboard axes ramp up over several frames: the arrow-key
        // case ends near -0.1, one frame into its ramp, not at -1.
        EXPECT_NEAR(in().thumbstick_left[0].x, c.stick.x, 0.11f);
        EXPECT_NEAR(in().thumbstick_left[0].y, c.stick.y, 0.11f);
        // Compared exactly, since both axes are copies of the vector and not computed separately.
        EXPECT_EQ(in().xAxis, in().thumbstick_left[0].x);
        EXPECT_EQ(in().yAxis, in().thumbstick_left[0].y);
    }
}

TEST_F(Polling, HeldDirectionRepeatsEveryThreeTenthsOfLevelTime) {
    frames(1);
    inject::keyDown("RightArrow");
    std::vector<float> steps;
    // 40 frames are about 1.33 s, room for the press and at least two repeats.
    for (int f = 0; f < 40; ++f) {
        frames(1);
        if (lastEvent() == InputType::Right)
            steps.push_back(engine::Time::timeSinceLevelLoad);
        else
            EXPECT_EQ(name(lastEvent()), "None") << "frame " << f;
    }
    ASSERT_GE(steps.size(), 3u);
    // One frame ran before the key went down, so the press is seen in the second frame of the
    // level.
    EXPECT_NEAR(steps[0], 2 * kFrame, 1e-4) << "the press steps at once";
    for (size_t i = 1; i < steps.size(); ++i) {
        float gap = steps[i] - steps[i - 1];
        // A repeat can show up only on a frame. Nine frames are just 0.3 s, which is not yet more
        // than the interval, so the gap may grow by one further frame to about 0.333 s.
        EXPECT_GT(gap, 0.3f) << "repeat " << i;
        EXPECT_LE(gap, 0.3f + kFrame + 1e-4f) << "repeat " << i;
    }
    EXPECT_GT(in().thumbstick_left[0].x, 0.99f) << "the keyboard axis has ramped up";
}

TEST_F(Polling, HeldDirectionStillRepeatsAfterASceneChange) {
    inject::keyDown("RightArrow");
    frames(60);  // two seconds in: the last step is stamped late in this scene
    // A new scene starts level time again at 0 while the stamps live on.
    engine::Time::timeSinceLevelLoad = 0;
    // The last stamp lies near 2 s while the clock restarts at 0. Merely waiting for the stamp
    // plus 0.3 s would give no repeat within these 30 frames, which are one second.
    int steps = 0;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        steps += lastEvent() == InputType::Right;
    }
    EXPECT_GE(steps, 2) << "the repeat waits for the old scene's clock";
}

// Compares the vector after one frame and after four with the key held, so a jump to full strength
// and a ramp that stands still would both fail.
TEST_F(Polling, KeyboardAxisRampsTheSteeringVector) {
    frames(1);
    inject::keyDown("RightArrow");
    frames(1);
    float first = in().thumbstick_left[0].x;
    frames(3);
    float later = in().thumbstick_left[0].x;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.5f) << "one frame of the ramp, not a jump to 1";
    EXPECT_GT(later, first);
}

TEST_F(Polling, OnScreenJoystickSteersTheMainStick) {
    engine::Object* o = engine::Object::create("MainJoystick");
    auto& j = o->AddComponent<engine::OnScreenJoystick>();
    j.useTouch = true;
    j.radius = 100;
    frames(1);
    in().Refresh();
    in().setTouchScheme(TouchScheme::Null);  // no floating stick from the same finger
    inject::touch(3, {200, 200}, engine::TouchPhase::Began);
    frames(1);
    // The finger moves 60 pixels up from where it went down; with a radius of 100 that is 0.6 of
    // the full deflection.
    inject::touch(3, {200, 260}, engine::TouchPhase::Moved);
    frames(1);
    EXPECT_NEAR(in().yAxis, 0.6f, 0.01f);
    EXPECT_NEAR(in().thumbstick_left[0].y, 0.6f, 0.01f);
}

TEST_F(Polling, BlockedInputIsNotPolled) {
    frames(1);
    inject::keyDown("Space");
    frames(1);
    EXPECT_EQ(name(lastEvent()), "button1Down");
    // Blocking takes effect without a frame: the event from the held Space is gone at once.
    in().blockCurrentScheme();
    EXPECT_EQ(name(in().GetInput(0)), "None") << "blocking clears the event";
    inject::keyUp("Space");
    // If blocked input were still polled, these changes would produce an up event for Space and a
    // down event for X.
    inject::keyDown("X");
    frames(2);
    EXPECT_EQ(name(lastEvent()), "None");
    // Pushing a new scheme lifts the block, so a block holds for the scheme it was set on.
    in().pushTouchScheme(TouchScheme::Simple);
    EXPECT_FALSE(in().blocking);
}

TEST_F(Polling, DisabledPumpClearsTheEvent) {
    frames(1);
    inject::keyDown("Space");
    frames(1);
    auto* pump = engine::findObjectOfType<InputUpdater>();
    ASSERT_NE(pump, nullptr);
    // Disabling clears the event at once, with no frame in between; otherwise consumers would go
    // on reading the last press after the pump has stopped.
    pump->setEnabled(false);
    EXPECT_EQ(name(in().GetInput(0)), "None");
}

TEST_F(Polling, SchemeStackAndTouchGroups) {
    MenuInput& m = in();
    m.stackTouchSchemes.clear();
    // Reading an empty stack also puts a Null entry on it, which is why its size is 1 afterwards.
    EXPECT_EQ(m.touchScheme(), TouchScheme::Null) << "an empty stack reads Null";
    EXPECT_EQ(m.stackTouchSchemes.size(), 1u);

    // The stack becomes Guide, Focus, SlideH. Popping Focus is ignored while SlideH is on top;
    // popping SlideH then uncovers Focus.
    m.setTouchScheme(TouchScheme::Guide);
    m.pushTouchScheme(TouchScheme::Focus);
    m.pushTouchScheme(TouchScheme::SlideH);
    m.popTouchScheme(TouchScheme::Focus);
    EXPECT_EQ(m.touchScheme(), TouchScheme::SlideH) << "popping a scheme that is not on top does nothing";
    m.blockCurrentScheme();
    m.popTouchScheme(TouchScheme::SlideH);
    EXPECT_EQ(m.touchScheme(), TouchScheme::Focus);
    EXPECT_FALSE(m.blocking) << "a matching pop unblocks";

    engine::Object* a = engine::Object::create("a");
    engine::Object* b = engine::Object::create("b");
    engine::Object* c = engine::Object::create("c");
    // Each call adds its own group, and the scale factor is taken from the newest, so 2 replaces
    // 1.5.
    m.registerTouchObjects({a, b}, 1.5f);
    m.registerTouchObjects({c}, 2);
    EXPECT_EQ(m.scaleFactor, 2);
    m.unregisterTouchObjects({c});
    ASSERT_EQ(m.touchObjects.size(), 1u) << "an emptied group goes";
    // Removing a leaves b in the group, which therefore stays registered.
    m.unregisterTouchObjects({a});
    ASSERT_EQ(m.touchObjects.back().size(), 1u);
    EXPECT_EQ(m.touchObjects.back()[0].get(), b);
    // Without arguments the call drops the whole group, even though b is still in it.
    m.unregisterTouchObjects();
    EXPECT_TRUE(m.touchObjects.empty());
    m.unregisterTouchObjects();  // nothing registered: nothing happens

    m.registerTouchObjects({a}, 1);
    m.setTouchScheme(TouchScheme::Interact);
    EXPECT_TRUE(m.touchObjects.empty()) << "the setter clears the groups";
    // Setting a scheme replaces the stack instead of adding to it, so Guide and Focus from above
    // are gone.
    EXPECT_EQ(m.stackTouchSchemes, std::vector<TouchScheme>{TouchScheme::Interact});
}

TEST_F(Polling, ScenesStartWithTheirScheme) {
    struct Case {
        const char* scene;
        TouchScheme scheme;
    };
    const Case cases[] = {
        {"LogoScene", TouchScheme::Simple},           {"about_meun", TouchScheme::Simple},
        {"about_meun1_port", TouchScheme::Simple},    {"LevelSelectScene2", TouchScheme::Focus},
        {"LevelSelectScene2_x1", TouchScheme::Focus}, {"level1_part1", TouchScheme::Guide},
    };
    for (const Case& c : cases) {
        // Leaves an extra scheme on the stack, so comparing the whole stack shows that setupScene
        // replaces it and does not push.
        in().pushTouchScheme(TouchScheme::Interact);
        in().setupScene(c.scene);
        EXPECT_EQ(in().stackTouchSchemes, std::vector<TouchScheme>{c.scheme}) << c.scene;
    }
    // The fixture's scene is called "Test", which is not in the table, and it gets Guide like the
    // level.
    frames(1);
    EXPECT_EQ(in().touchScheme(), TouchScheme::Guide) << "the pump sets the scheme of its own scene";
}

TEST_F(Polling, SingletonStartsFromTheDeviceDensity) {
    // The singleton has to be dropped before the density changes, because it derives its distances
    // when it is created; inst() below makes the new one at 300 dpi.
    MenuInput::resetForTests();
    engine::device::setDpi(300);
    MenuInput& m = MenuInput::inst();
    EXPECT_EQ(m.maxInputCount, 1);
    EXPECT_FLOAT_EQ(m.dpi, 300);
    EXPECT_FLOAT_EQ(m.joystickRatius, 84);
    EXPECT_FLOAT_EQ(m.touchMoveThreshold, 12);
    // The arrays count from 0 and the controllers from 1, so index 1 belongs to controller 2 and
    // index 3 to controller 4.
    EXPECT_EQ(m.gamePadKeys[1].circle, engine::joystickButton(2, 1));
    EXPECT_EQ(m.gamePadKeys[3].options, engine::joystickButton(4, 7));
    EXPECT_EQ(m.InputAxisNames[2].DpadVertical, "dpad3_vertical");
    EXPECT_EQ(m.InputAxisNames[3].RightTrigger, "joystick4_right_trigger");
}

TEST_F(Polling, StickBookkeeping) {
    MenuInput& m = in();
    m.keyCode = {InputType::None, InputType::Left, InputType::button1Down, InputType::Left};
    // The search begins at index 1: None also stands at index 0, yet the answer is 2. That leaves
    // 0 free to mean that no stick has the event, as with Up.
    EXPECT_EQ(m.getJoystickIdByInput(InputType::None), 2u);
    EXPECT_EQ(m.getJoystickIdByInput(InputType::button1Down), 3u);
    EXPECT_EQ(m.getJoystickIdByInput(InputType::Up), 0u);

    // 0 marks a free place, so it is refused as a stick number. Sticks 3 and 4 then take places 0
    // and 1.
    EXPECT_EQ(m.addPlayerForStick(0, false), -1);
    EXPECT_EQ(m.addPlayerForStick(3, false), 0);
    EXPECT_EQ(m.addPlayerForStick(4, false), 1);
    // With true the stick goes to the front and the others move back one place, giving {2, 3, 4,
    // 0}; stick 1 then fills the last place, index 3.
    EXPECT_EQ(m.addPlayerForStick(2, true), 0);
    EXPECT_EQ(m.stickIdForPlayer, (std::array<int32_t, 4>{2, 3, 4, 0}));
    EXPECT_EQ(m.addPlayerForStick(1, false), 3);
    EXPECT_EQ(m.addPlayerForStick(1, false), -1) << "all taken";
}

TEST_F(Polling, DiagnosticLineForControllerTwo) {
    frames(1);
    inject::controllerButton(2, 5, true);
    frames(1);
    // Called right after the frame in which the button went down, while it still counts as newly
    // pressed. The line gives the controller counted from 1 and the button by its own index, 5.
    in().detectPressedKeyOrButton();
    EXPECT_TRUE(logs.contains("KeyCode down 2: Joystick2Button5"));
}

}  // namespace
}  // namespace input_test
