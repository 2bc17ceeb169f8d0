/*
 * Checks how named axes turn keys, sticks, triggers and pad buttons into numbers, and how axis
 * settings are read. Most tests inject a device state, run frames and then read GetAxis and
 * GetAxisRaw: injected keys and controllers are read after a frame has run, while an injected axis
 * override shows at once. The ramp figures rest on a frame of 1/30 s. Axis and input state is
 * shared, so a loop over several inputs resets it for each case, and the settings test ends by
 * checking that failed loads changed nothing.
 */
#include "InputFixture.hpp"
#include "engine/input/Controllers.hpp"

namespace engine::testing {
namespace {

using Axes = InputTest;

TEST_F(Axes, EveryAxisTheGameBuildsIsDefined) {
    std::vector<std::string> names = {"Horizontal", "Vertical"};
    for (int n = 1; n <= 4; ++n) {
        std::string s = std::to_string(n);
        // The spelling is not uniform: stick names have no underscore, while pad and trigger names
        // do. Lookups go by the exact string. With 8 names for each of 4 controllers plus the
        // first two, 34 are checked.
        for (const std::string& name :
             {"leftstick" + s + "horizontal", "leftstick" + s + "vertical", "rightstick" + s + "horizontal",
              "rightstick" + s + "vertical", "dpad" + s + "_horizontal", "dpad" + s + "_vertical",
              "joystick" + s + "_left_trigger", "joystick" + s + "_right_trigger"})
            names.push_back(name);
    }
    for (const auto& name : names) EXPECT_TRUE(Input::hasAxis(name)) << name;
}

TEST_F(Axes, KeysRampUpAndFallBack) {
    // Horizontal: sensitivity and gravity 3 per second, so 0.1 per 1/30 s frame.
    input::inject::keyDown("RightArrow");
    frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.1f, 1e-4);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    frames(4);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);
    // 25 frames at 0.1 would come to 2.5, so an exact 1 shows the clamp. The raw value skips the
    // ramp and is 1 from the first frame.
    frames(20);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "clamped at full";

    input::inject::keyUp("RightArrow");
    frames(3);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-4);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Seven more frames use up the 0.7 that is left, and the other three must not carry the value
    // below zero.
    frames(10);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Axes, ReversingSnapsThroughZero) {
    input::inject::keyDown("D");
    frames(5);
    input::inject::keyUp("D");
    // Released and pressed with no frame between, so the axis sees the change of direction in one
    // step. It stood at 0.5; a plain ramp would give 0.4, but it drops to 0 first and then moves
    // to -0.1.
    input::inject::keyDown("A");
    frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.1f, 1e-4);
}

TEST_F(Axes, ControllerAxesPassTheDeadZoneAndKeepTheirDirections) {
    struct Case {
        const char* axis;
        ControllerAxis source;
        // What lies beyond the dead zone is stretched back to the full range: (0.595 - 0.19) / (1
        // - 0.19) = 0.5. A value of 0.15 is inside the zone and gives 0.
        float value, expected;
    };
    // Dead zone 0.19: 0.595 lands half way; sticks keep y down, the pad and "Vertical" read y up.
    const Case cases[] = {
        {"leftstick1horizontal", ControllerAxis::LeftX, 0.595f, 0.5f},
        {"leftstick1horizontal", ControllerAxis::LeftX, 0.15f, 0.0f},
        {"leftstick1vertical", ControllerAxis::LeftY, 1.0f, 1.0f},
        {"Vertical", ControllerAxis::LeftY, 1.0f, -1.0f},
        {"Horizontal", ControllerAxis::LeftX, -1.0f, -1.0f},
        {"rightstick1vertical", ControllerAxis::RightY, -0.595f, -0.5f},
        {"dpad1_vertical", ControllerAxis::DpadY, 1.0f, 1.0f},
        {"joystick1_right_trigger", ControllerAxis::TriggerRight, 1.0f, 1.0f},
        {"leftstick2horizontal", ControllerAxis::LeftX, 1.0f, 0.0f},  // controller 1 feeds stick 1 only
    };
    for (const auto& c : cases) {
        // Clears the stick left over from the case before, which could otherwise feed the axis
        // under test, as LeftY feeds both "leftstick1vertical" and "Vertical".
        input::reset();
        input::inject::controllerAxis(1, c.source, c.value);
        frame();
        EXPECT_NEAR(Input::GetAxis(c.axis), c.expected, 1e-3) << c.axis << " from " << c.value;
        // Same expectation as the line above: a controller value is not ramped as a key is, and
        // the raw reading has the dead zone applied too.
        EXPECT_NEAR(Input::GetAxisRaw(c.axis), c.expected, 1e-3) << c.axis << " (raw)";
    }
}

TEST_F(Axes, DpadButtonsAreAnAxis) {
    input::inject::controllerButton(1, 14, true);  // dpad right
    frame();
    EXPECT_EQ(Input::GetAxis("dpad1_horizontal"), 1.0f);
    input::inject::controllerButton(1, 14, false);
    input::inject::controllerButton(1, 12, true);  // dpad down
    frame();
    EXPECT_EQ(Input::GetAxis("dpad1_horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("dpad1_vertical"), -1.0f);
}

TEST_F(Axes, LargerOfKeysAndControllerWins) {
    input::inject::controllerAxis(1, ControllerAxis::LeftX, -0.6f);
    input::inject::keyDown("RightArrow");
    frame();
    // The stick gives -(0.6 - 0.19) / 0.81, about -0.51, against 0.1 from the key after one frame.
    // The larger magnitude wins; the two are not added. Once the key has ramped to 1 it takes
    // over.
    EXPECT_LT(Input::GetAxis("Horizontal"), -0.4f) << "the stick outweighs a key that has barely ramped";
    frames(10);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(Axes, InjectedOverrideHoldsUntilCleared) {
    input::inject::axis("Horizontal", 0.25f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.25f);
    frames(3);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);
    input::inject::clearAxis("Horizontal");
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Axes, UnknownAxisReadsZeroAndIsReportedOnce) {
    log::Capture capture;
    EXPECT_EQ(Input::GetAxis("nosuchaxis"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("nosuchaxis"), 0.0f);
    // Both getters share the one report, so reading an unknown axis again does not log again.
    EXPECT_EQ(capture.count("nosuchaxis"), 1);
}

TEST_F(Axes, SettingsErrorsNameTheFileAndPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"axes": [{"name": "H", "positive": ["Rigt"]}]})",
         "axes.json: /axes/0/positive/0: unknown key name \"Rigt\""},
        {R"({"axes": [{"name": "H"}, {"name": "H"}]})", "axes.json: /axes/1/name: axis \"H\" defined twice"},
        {R"({"axes": [{"name": "H", "controllers": [{"axis": "leftz"}]}]})",
         "axes.json: /axes/0/controllers/0/axis: unknown controller axis \"leftz\""},
        {R"({"axes": [{"name": "H", "controllers": [{"axis": "leftx", "joystick": 5}]}]})",
         "axes.json: /axes/0/controllers/0/joystick: must be between 0 and 4"},
        {R"({"axes": [{"name": "H", "gravity": "fast"}]})", "axes.json: /axes/0/gravity: expected a number"},
        {R"({"axes": [{"name": "H", "colour": 1}]})", "axes.json: /axes/0/colour: unknown key \"colour\""},
        {R"({"axes": [{}]})", "axes.json: /axes/0/name: missing"},
        {R"({"axis": []})", "axes.json: /axis: unknown key \"axis\""},
        {R"({"axes": [], "keyAliases": {"Space": ["A"]}})",
         "axes.json: /keyAliases/Space: expected a controller button name"},
        {R"({"axes": [)", "axes.json: /axes/0: invalid JSON"},
        {R"({"axes": [{"name": "H", "gravity": 1e400}]})", "axes.json: /axes/0/gravity: number overflow"},
        {R"({"axes": [{"name": "H", "gravity": 1e300}]})",
         "axes.json: /axes/0/gravity: the number is out of range"},
        {R"({"axes": [{"name": "H", "name": "V"}]})", "axes.json: /axes/0/name: the key is given twice"},
        {R"({"axes": [{"name": "H", "controllers": [{"axis": "leftx", "joystick": 18446744073709551615}]}]})",
         "axes.json: /axes/0/controllers/0/joystick: must be between 0 and 4"},
    };
    for (const auto& c : cases) {
        std::string error;
        // loadAxes takes the text and the file name separately; the name is used in the message.
        // The cases cover syntax, unknown keys, wrong kinds and ranges, among them 2^64 - 1 as a
        // joystick, which would turn into -1 if narrowed to a signed type before the check.
        EXPECT_FALSE(input::loadAxes(c.json, "axes.json", error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n  got: " << error;
    }
    EXPECT_TRUE(Input::hasAxis("Horizontal")) << "a failed load keeps the old settings";
    // In the duplicate-name case the first "H" is valid by itself, so a loader that applied axes
    // while still reading would have left it behind.
    EXPECT_FALSE(Input::hasAxis("H"));
}

}  // namespace
}  // namespace engine::testing
