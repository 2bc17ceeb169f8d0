/*
 * Plays scripted input from JSON and checks that each entry takes effect on its own frame.
 * parseTimeline fills a timeline or an error text, playTimeline starts it, and every later frame()
 * advances it by one, counting from 0. What an entry presses or sets stays in force until a later
 * entry changes it. Mouse entries travel as window events through the engine, so that test has to
 * connect a handler first. The remaining tests pin down the error texts for bad scripts and
 * unreadable files.
 */
#include <cstdio>
#include <fstream>

#include "InputFixture.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Controllers.hpp"
#include "engine/input/Timeline.hpp"

namespace engine::testing {
namespace {

using Timeline = InputTest;

TEST_F(Timeline, PlaysKeysAxesTouchesAndControllersOnTheirFrames) {
    std::string error;
    input::InputTimeline t;
    ASSERT_TRUE(input::parseTimeline(R"({"frames": [
        {"frame": 0, "keyDown": ["RightArrow"]},
        {"frame": 2, "keyUp": ["RightArrow"], "tap": ["Space"], "axes": {"Vertical": 0.5}},
        {"frame": 3, "clearAxes": ["Vertical"],
                     "touches": [{"id": 0, "x": 10, "y": 20, "phase": "began"}],
                     "buttons": [{"controller": 2, "button": 3, "down": true}],
                     "controllerAxes": [{"controller": 2, "axis": "lefttrigger", "value": 1}]}
    ]})",
                                     "t.json", t, error))
        << error;
    input::playTimeline(t);

    frame();  // 0
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    // The script has no entry for frame 1, so the key pressed in frame 0 simply stays held.
    frame();  // 1
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    frame();  // 2
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    // A tap puts down and up into the same frame, so both edges are true together.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // The scripted value replaces the axis reading exactly; clearAxes in frame 3 hands it back,
    // and it falls to 0.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.5f);
    EXPECT_TRUE(input::timelinePlaying());
    frame();  // 3
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{10, 20}));
    EXPECT_TRUE(Input::GetKeyDown("Joystick2Button3"));
    EXPECT_EQ(Input::GetAxis("joystick2_left_trigger"), 1.0f);
    // Playback ends as soon as the last entry has been applied, even though the touch and the
    // button it started are still down.
    EXPECT_FALSE(input::timelinePlaying());
}

TEST_F(Timeline, AMouseClickLandsWhereThePointerWasMovedInTheSameFrame) {
    // The mouse goes in as window events, which reach input through the engine as in the game.
    int handler = Engine::addEventHandler([](const SDL_Event& e) { input::handleEvent(e); });
    std::string error;
    input::InputTimeline t;
    ASSERT_TRUE(input::parseTimeline(R"({"frames": [
        {"frame": 0, "mouse": {"x": 300, "y": 200, "left": "down"}},
        {"frame": 1, "mouse": {"x": 320, "y": 200}},
        {"frame": 2, "mouse": {"x": 320, "y": 200, "left": "up"}}
    ]})",
                                     "m.json", t, error))
        << error;
    input::playTimeline(t);
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    ASSERT_EQ(Input::touchCount(), 1);
    // The same entry moves the pointer and presses the button. The move has to be applied first,
    // or the finger would begin at the old position.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{300, 200}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // This entry names no button, so the left one stays down and the finger follows the pointer.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{320, 200}));
    frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Mouse0));
    // The ended touch is still listed in the frame of its release, which is why the count is 1.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Taken out again so that later tests do not feed each engine event into input through this
    // handler.
    Engine::removeEventHandler(handler);
}

TEST_F(Timeline, ErrorsNameTheFileAndPath) {
    struct Case {
        const char* json;
        // Text the error must contain: the file name given to the parser, the path of the faulty
        // value, then the reason.
        const char* message;
    };
    // Parsing is strict: an unknown or repeated key is an error rather than being ignored, and
    // frame numbers must rise, so 3 followed by 3 fails. Broken JSON is reported with the path the
    // parser had reached; the last row is broken by a byte that is not valid UTF-8.
    const Case cases[] = {
        {R"({"frames": [{"frame": 0, "keyDown": ["Spcae"]}]})",
         "in.json: /frames/0/keyDown/0: unknown key name \"Spcae\""},
        {R"({"frames": [{"frame": 3}, {"frame": 3}]})",
         "in.json: /frames/1/frame: frames must be in increasing order"},
        {R"({"frames": [{"keyDown": []}]})", "in.json: /frames/0/frame: missing"},
        {R"({"frames": [{"frame": -1}]})", "in.json: /frames/0/frame: must be between 0 and"},
        {R"({"frames": [{"frame": 1.5}]})", "in.json: /frames/0/frame: expected an integer"},
        {R"({"frames": [{"frame": 0, "axes": {"Sideways": 1}}]})",
         "in.json: /frames/0/axes/Sideways: unknown axis \"Sideways\""},
        {R"({"frames": [{"frame": 0, "axes": {"Horizontal": 2}}]})",
         "in.json: /frames/0/axes/Horizontal: must be between -1 and 1"},
        {R"({"frames": [{"frame": 0, "touches": [{"id": 0, "x": 1, "y": 2, "phase": "lifted"}]}]})",
         "in.json: /frames/0/touches/0/phase: expected \"began\", \"moved\" or \"ended\""},
        {R"({"frames": [{"frame": 0, "touches": [{"id": 0, "x": 1, "phase": "began"}]}]})",
         "in.json: /frames/0/touches/0/y: missing"},
        {R"({"frames": [{"frame": 0, "mouse": {"x": 1}}]})", "in.json: /frames/0/mouse/y: missing"},
        {R"({"frames": [{"frame": 0, "mouse": {"x": 1, "y": 1, "left": "held"}}]})",
         "in.json: /frames/0/mouse/left: expected \"down\" or \"up\""},
        {R"({"frames": [{"frame": 0, "buttons": [{"controller": 5, "button": 0, "down": true}]}]})",
         "in.json: /frames/0/buttons/0/controller: must be between 1 and 4"},
        {R"({"frames": [{"frame": 0, "controllerAxes": [{"controller": 1, "axis": "wheel", "value": 0}]}]})",
         "in.json: /frames/0/controllerAxes/0/axis: unknown controller axis \"wheel\""},
        {R"({"frames": [{"frame": 0, "jump": true}]})", "in.json: /frames/0/jump: unknown key \"jump\""},
        {R"({"frame": []})", "in.json: /frame: unknown key \"frame\""},
        {R"([1, 2])", "in.json: /: expected an object"},
        {R"({"frames": [)", "in.json: /frames/0: invalid JSON"},
        {R"({"frames": [{"frame": 0, "axes": {"Horizontal": -1e400}}]})",
         "in.json: /frames/0/axes/Horizontal: number overflow"},
        {R"({"frames": [{"frame": 0, "frame": 1}]})", "in.json: /frames/0/frame: the key is given twice"},
        {"{\"frames\": [\"\xff\"]}", "in.json: /frames/0: invalid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        input::InputTimeline t;
        EXPECT_FALSE(input::parseTimeline(c.json, "in.json", t, error)) << c.json;
        // Matching a part is enough, which lets a row leave out the upper limit of the frame
        // number or further parser detail.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n  got: " << error;
    }
}

TEST_F(Timeline, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(input::playTimelineFile("/nonexistent/input.json", error));
    // Compared in full: a file that cannot be read has no path inside it to report.
    EXPECT_EQ(error, "/nonexistent/input.json: cannot read the file");
    // A failed load must not leave a timeline running.
    EXPECT_FALSE(input::timelinePlaying());
}

}  // namespace
}  // namespace engine::testing
