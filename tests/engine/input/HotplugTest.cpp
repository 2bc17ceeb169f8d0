// A controller plugged in and out through SDL itself, using SDL's virtual joystick.

#include "InputFixture.hpp"
#include "engine/input/Controllers.hpp"

namespace engine::testing {
namespace {

// Starts the real input system on top of the reset state, since these events come from SDL devices
// rather than injection, and shuts it down before the base class resets.
class Hotplug : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        input::init(RB_SOURCE_ASSETS);
    }
    void TearDown() override {
        input::shutdown();
        InputTest::TearDown();
    }
    // The update makes SDL read the virtual pad and queue its changes; the loop then hands them to
    // input, where the next frame() makes them visible.
    static void pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input::handleEvent(e);
    }
};

TEST_F(Hotplug, VirtualControllerComesAndGoes) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "River Pad";
    int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    pump();
    frame();
    ASSERT_TRUE(input::controllerConnected(1));
    EXPECT_EQ(input::controllerName(1), "River Pad");

    // SDL finds only opened joysticks by instance id, so a non-null result also shows that input
    // opened the pad.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_B, 1);
    // 32767 is the top of SDL's axis range and must read as 1.0.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    frame();
    EXPECT_TRUE(Input::GetKeyDown("Joystick1Button1")) << "B is button 1";
    EXPECT_TRUE(gamepad::player(0)->GetButtonDown("Cancle"));
    EXPECT_NEAR(Input::GetAxis("leftstick1horizontal"), 1.0f, 1e-3);

    // Button and stick are still held at this point, so their release has to come from the
    // disconnect itself.
    SDL_JoystickDetachVirtual(device);
    pump();
    frame();
    EXPECT_FALSE(input::controllerConnected(1));
    EXPECT_TRUE(Input::GetKeyUp("Joystick1Button1")) << "a pad pulled out releases its buttons";
    EXPECT_EQ(Input::GetAxis("leftstick1horizontal"), 0.0f);
}

}  // namespace
}  // namespace engine::testing
