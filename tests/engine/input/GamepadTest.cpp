/*
 * Checks the action layer that turns keys, controller buttons and stick axes into named actions
 * per player. Most tests inject raw input, run a frame so that it takes effect, and then read the
 * player. The action map is the shipped one, which the fixture loads once for the suite, so the
 * names, keys and controller assignments expected here have to match its contents. The closing
 * tests cover unknown names, rejected maps and the vibration record.
 */
#include "InputFixture.hpp"
#include "engine/input/Controllers.hpp"

namespace engine::testing {
namespace {

using Gamepad = InputTest;

TEST_F(Gamepad, KeyboardPlayerReachesEveryAction) {
    struct Case {
        const char* key;
        const char* action;
        // Expected axis reading while the key is down. Button actions read 1 through GetAxis as
        // well.
        float value;
    };
    const Case cases[] = {
        {"RightArrow", "Horizontal", 1},
        {"D", "Horizontal", 1},
        {"LeftArrow", "Horizontal", -1},
        {"A", "Horizontal", -1},
        {"UpArrow", "Vertical", 1},
        {"W", "Vertical", 1},
        {"DownArrow", "Vertical", -1},
        {"S", "Vertical", -1},
        {"Space", "Submit", 1},
        {"Return", "Submit", 1},
        {"Escape", "Cancle", 1},
        {"Backspace", "Cancle", 1},
        {"X", "XButton", 1},
        {"C", "YButton", 1},
        {"Q", "LB", 1},
        {"E", "RB", 1},
        {"F", "LeftStickButton", 1},
        {"P", "Pause", 1},
    };
    for (const auto& c : cases) {
        // Each row starts from a clean device state; otherwise the release edge and last
        // controller of the previous row would carry over.
        input::reset();
        gamepad::Player* p = gamepad::player(0);
        ASSERT_NE(p, nullptr);
        input::inject::keyDown(c.key);
        frame();
        EXPECT_EQ(p->GetAxis(c.action), c.value) << c.key << " -> " << c.action;
        // A negative reading counts as a press too: LeftArrow gives -1 on Horizontal and still
        // raises the down edge.
        EXPECT_TRUE(p->GetButtonDown(c.action)) << c.key << " -> " << c.action;
        EXPECT_TRUE(p->GetButton(c.action)) << c.key;
        // Nothing new is injected, so the down edge must vanish while the held state stays.
        frame();
        EXPECT_FALSE(p->GetButtonDown(c.action)) << c.key;
        EXPECT_TRUE(p->GetButton(c.action)) << c.key;
        input::inject::keyUp(c.key);
        frame();
        EXPECT_TRUE(p->GetButtonUp(c.action)) << c.key;
        EXPECT_EQ(p->GetAxis(c.action), 0.0f) << c.key;
        // The last controller outlives the release: no key is down in this frame, yet the keyboard
        // is still reported.
        ASSERT_NE(p->GetLastActiveController(), nullptr);
        EXPECT_EQ(p->GetLastActiveController()->type, gamepad::ControllerType::Keyboard);
        EXPECT_EQ(p->GetLastActiveController()->name, "Keyboard");
    }
}

TEST_F(Gamepad, ControllerFeedsActionsAndBecomesTheLastController) {
    gamepad::Player* p = gamepad::player(0);
    EXPECT_EQ(p->GetLastActiveController(), nullptr);
    input::inject::controllerButton(1, 0, true);  // A
    frame();
    EXPECT_TRUE(p->GetButtonDown("Submit"));
    ASSERT_NE(p->GetLastActiveController(), nullptr);
    EXPECT_EQ(p->GetLastActiveController()->type, gamepad::ControllerType::Joystick);
    EXPECT_EQ(p->GetLastActiveController()->number, 1);
    EXPECT_EQ(p->GetLastActiveController()->name, input::controllerName(1));

    // The raw axis is negative upwards and the action positive, so -1 on LeftY must arrive as +1
    // on Vertical.
    input::inject::controllerAxis(1, ControllerAxis::LeftY, -1.0f);  // stick pushed up
    input::inject::controllerAxis(1, ControllerAxis::LeftX, 0.1f);   // inside the dead zone
    frame();
    EXPECT_EQ(p->GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(p->GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(p->GetButtonDown("Vertical")) << "an axis past the press threshold is a press";

    input::inject::keyDown("Escape");
    frame();
    EXPECT_TRUE(p->GetButtonDown("Cancle"));
    EXPECT_EQ(p->GetLastActiveController()->type, gamepad::ControllerType::Joystick)
        << "the stick is still held this frame, so the controller stays the last one";
    // Centring the stick frees the way for the keyboard. Button 0 from the first frame is still
    // down, so a button that is merely held does not keep the controller last as a deflected stick
    // does.
    input::inject::controllerAxis(1, ControllerAxis::LeftY, 0.0f);
    input::inject::keyDown("Q");
    frame();
    EXPECT_EQ(p->GetLastActiveController()->type, gamepad::ControllerType::Keyboard);
}

TEST_F(Gamepad, PlayersReadOnlyTheirControllers) {
    input::inject::controllerButton(2, 7, true);  // Start on controller 2
    frame();
    EXPECT_TRUE(gamepad::player(1)->GetButtonDown("Pause"));
    EXPECT_TRUE(gamepad::player(0)->GetButtonDown("Pause"));
    // P goes down in the same frame as Start comes up. Player 0 reads both sources and sees no
    // gap, while player 1 loses the action.
    input::inject::keyDown("P");
    input::inject::controllerButton(2, 7, false);
    frame();
    EXPECT_FALSE(gamepad::player(1)->GetButton("Pause")) << "player 1 has no keyboard";
    EXPECT_TRUE(gamepad::player(0)->GetButton("Pause"));
}

TEST_F(Gamepad, UnknownPlayerAndActionAreReported) {
    log::Capture capture;
    EXPECT_EQ(gamepad::player(9), nullptr);
    EXPECT_FALSE(gamepad::player(0)->GetButtonDown("Jump"));
    EXPECT_EQ(gamepad::player(0)->GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(capture.contains("no gamepad player with id 9"));
    // Two different getters asked for the same unknown action, and it is logged a single time.
    EXPECT_EQ(capture.count("\"Jump\""), 1);
}

TEST_F(Gamepad, ActionMapErrorsNameTheFileAndPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"actions": [{"name": "A", "type": "trigger"}]})",
         "actions.json: /actions/0/type: expected \"axis\" or \"button\""},
        {R"({"actions": [{"name": "A", "type": "button", "positiveButtons": ["z"]}]})",
         "actions.json: /actions/0/positiveButtons/0: unknown controller button \"z\""},
        {R"({"actions": [{"name": "A", "type": "button", "positiveKeys": ["Spcae"]}]})",
         "actions.json: /actions/0/positiveKeys/0: unknown key name \"Spcae\""},
        {R"({"actions": [], "players": [{"id": 0, "controllers": [5]}]})",
         "actions.json: /players/0/controllers/0: must be between 1 and 4"},
        {R"({"actions": [], "players": [{"id": 0}, {"id": 0}]})",
         "actions.json: /players/1/id: player id used twice"},
        {R"({"players": []})", "actions.json: /actions: missing"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(gamepad::loadActions(c.json, "actions.json", error)) << c.json;
        // A substring match, so the loader may add detail around the file, path and reason.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n  got: " << error;
    }
    // The map is shared by the whole suite, so a failed load that cleared it would also break
    // tests that run later.
    EXPECT_NE(gamepad::player(0), nullptr) << "a failed load keeps the old map";
}

TEST_F(Gamepad, VibrationIsRecordedWithoutAController) {
    // The call returns false with no controller to shake, but the request is still stored, with
    // 2.0 cut to 1.0.
    EXPECT_FALSE(input::vibrate(0, 0.5f, 2.0f, 100));
    auto v = input::lastVibration();
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->controller, 0);
    EXPECT_EQ(v->low, 0.5f);
    EXPECT_EQ(v->high, 1.0f) << "strengths are clamped to 0..1";
    EXPECT_EQ(v->ms, 100);
}

}  // namespace
}  // namespace engine::testing
