/*
 * Covers key names and codes first, then the state of keys and buttons over frames. The name tests
 * need no fixture, as they only convert between text, codes and SDL constants. The others queue
 * SDL events or inject buttons, run a frame and read the down, held and up states, which are
 * separate answers: an edge lasts one frame, while held follows the current state. Aliases and the
 * unnumbered joystick names merge several sources into one state.
 */
#include "InputFixture.hpp"

namespace engine::testing {
namespace {

TEST(KeyNames, LookUpIgnoringCase) {
    struct Case {
        const char* name;
        KeyCode code;
    };
    // Besides case, the rows cover aliases such as "enter" for Return and "7" for Alpha7. A
    // joystick name without a controller number is encoded as controller 0.
    const Case cases[] = {
        {"UpArrow", KeyCode::UpArrow},
        {"uparrow", KeyCode::UpArrow},
        {"SPACE", KeyCode::Space},
        {"Return", KeyCode::Return},
        {"enter", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"a", KeyCode::A},
        {"Z", KeyCode::Z},
        {"Alpha7", KeyCode::Alpha7},
        {"7", KeyCode::Alpha7},
        {"Keypad3", KeyCode::Keypad3},
        {"KeypadEnter", KeyCode::KeypadEnter},
        {"F12", KeyCode::F12},
        {"leftshift", KeyCode::LeftShift},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"Mouse0", KeyCode::Mouse0},
        {"JoystickButton0", KeyCode::JoystickButton0},
        {"joystickbutton19", joystickButton(0, 19)},
        {"Joystick1Button0", KeyCode::Joystick1Button0},
        {"JOYSTICK2BUTTON5", joystickButton(2, 5)},
        {"Joystick4Button19", KeyCode::Joystick4Button19},
    };
    for (const auto& c : cases) {
        auto code = keyCodeFromName(c.name);
        // Stops the test before an empty optional is dereferenced on the next line.
        ASSERT_TRUE(code.has_value()) << c.name;
        EXPECT_EQ(*code, c.code) << c.name;
    }
    // Several of these sit just past a limit: controllers end at 4 and button indices at 19.
    for (const char* bad : {"", "Joystick5Button0", "Joystick1Button20", "JoystickButton", "Arrow", "F16"})
        EXPECT_FALSE(keyCodeFromName(bad).has_value()) << bad;
}

TEST(KeyNames, EveryNamedCodeRoundTrips) {
    int named = 0;
    for (int i = 1; i < kKeyCodeCount; ++i) {
        std::string name = keyName(static_cast<KeyCode>(i));
        // The code range has gaps without a name, which are skipped.
        if (name.empty()) continue;
        ++named;
        // A name must lead back to the code it came from, so two codes cannot share one.
        EXPECT_EQ(keyCodeFromName(name), static_cast<KeyCode>(i)) << name;
    }
    // Keeps the loop from passing with few or no names. The five groups of joystick buttons are
    // the unnumbered one and controllers 1 to 4.
    EXPECT_GT(named, 100 + 5 * kJoystickButtons);
}

TEST(KeyNames, JoystickButtonsEncodeControllerAndIndex) {
    int n = -1, k = -1;
    ASSERT_TRUE(decodeJoystickButton(*keyCodeFromName("Joystick3Button7"), n, k));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(k, 7);
    EXPECT_FALSE(decodeJoystickButton(KeyCode::Space, n, k));
    // The index follows its own order, not SDL's: Start is 6 in SDL but 7 here. A button without
    // an index gives -1.
    EXPECT_EQ(joystickButtonIndex(SDL_CONTROLLER_BUTTON_A), 0);
    EXPECT_EQ(joystickButtonIndex(SDL_CONTROLLER_BUTTON_B), 1);
    EXPECT_EQ(joystickButtonIndex(SDL_CONTROLLER_BUTTON_START), 7);
    EXPECT_EQ(joystickButtonIndex(SDL_CONTROLLER_BUTTON_RIGHTSTICK), 9);
    EXPECT_EQ(joystickButtonIndex(SDL_CONTROLLER_BUTTON_TOUCHPAD), -1);
    EXPECT_EQ(keyCodeFromSdl(SDLK_a), KeyCode::A);
    EXPECT_EQ(keyCodeFromSdl(SDLK_RETURN), KeyCode::Return);
    EXPECT_EQ(keyCodeFromSdl(SDLK_LEFT), KeyCode::LeftArrow);
    EXPECT_EQ(keyCodeFromSdl(SDLK_KP_ENTER), KeyCode::KeypadEnter);
    EXPECT_EQ(keyCodeFromSdl(SDLK_F5), KeyCode::F5);
}

using Keys = InputTest;

TEST_F(Keys, DownHeldUpAcrossFrames) {
    input::handleEvent(keyEvent(SDLK_SPACE, true));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "events wait for the next frame";
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    input::handleEvent(keyEvent(SDLK_SPACE, true, /*repeat=*/true));
    frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "auto-repeat is not a new press";
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));

    input::handleEvent(keyEvent(SDLK_SPACE, false));
    frame();
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    // With no further event the up edge is gone after one frame.
    frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(Keys, PressAndReleaseInsideOneFrameStillReadsAsAPress) {
    // Both events fall before one frame, so the edges must be kept apart from the held state,
    // which ends as false.
    input::handleEvent(keyEvent(SDLK_RETURN, true));
    input::handleEvent(keyEvent(SDLK_RETURN, false));
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(gamepad::player(0)->GetButtonDown("Submit"));
    // The action layer spreads such a short press over two frames, down in the first and up in the
    // second, whereas the key itself shows both at once.
    frame();
    EXPECT_TRUE(gamepad::player(0)->GetButtonUp("Submit"));
}

TEST_F(Keys, UnknownNameReadsFalseAndIsReportedOnce) {
    log::Capture capture;
    EXPECT_FALSE(Input::GetKeyDown("NoSuchKey"));
    EXPECT_FALSE(Input::GetKey("NoSuchKey"));
    // Two getters ask for the name, but it is logged once.
    EXPECT_EQ(capture.count("NoSuchKey"), 1);
}

TEST_F(Keys, ControllerButtonsFeedNumberedAndAnyJoystickNames) {
    input::inject::controllerButton(2, 1, true);
    frame();
    EXPECT_TRUE(Input::GetKeyDown("Joystick2Button1"));
    // The unnumbered name is held while at least one controller holds the button, and its edges
    // come from that merged state.
    EXPECT_TRUE(Input::GetKeyDown("JoystickButton1"));
    EXPECT_FALSE(Input::GetKey("Joystick1Button1"));

    input::inject::controllerButton(3, 1, true);
    frame();
    EXPECT_FALSE(Input::GetKeyDown("JoystickButton1")) << "already held by controller 2";
    // Controller 2 lets go and gets its own up edge, but the merged button stays down until
    // controller 3 releases as well.
    input::inject::controllerButton(2, 1, false);
    frame();
    EXPECT_TRUE(Input::GetKeyUp("Joystick2Button1"));
    EXPECT_TRUE(Input::GetKey("JoystickButton1")) << "controller 3 still holds it";
    input::inject::controllerButton(3, 1, false);
    frame();
    EXPECT_TRUE(Input::GetKeyUp("JoystickButton1"));
}

TEST_F(Keys, KeyboardAliasesPressControllerOneButtons) {
    // The shipped settings let Space and Return act as controller 1's action button (index 1).
    input::handleEvent(keyEvent(SDLK_SPACE, true));
    frame();
    EXPECT_TRUE(Input::GetKeyDown("Joystick1Button1"));
    // The hand-over from Space to Return happens within one frame and must raise no up edge on the
    // shared button.
    input::handleEvent(keyEvent(SDLK_RETURN, true));
    input::handleEvent(keyEvent(SDLK_SPACE, false));
    frame();
    EXPECT_TRUE(Input::GetKey("Joystick1Button1")) << "Return still holds it";
    EXPECT_FALSE(Input::GetKeyUp("Joystick1Button1"));
    input::handleEvent(keyEvent(SDLK_RETURN, false));
    frame();
    EXPECT_TRUE(Input::GetKeyUp("Joystick1Button1"));
}

TEST_F(Keys, MouseButtonsAndPositionFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 80;
    input::handleEvent(e);
    frame();
    // SDL numbers the right button 3; here it is mouse button 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    // y is flipped: 1080 - 80 = 1000.
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 1000}));
    EXPECT_EQ(Input::touchCount(), 0) << "only the left button is a finger";
}

}  // namespace
}  // namespace engine::testing
