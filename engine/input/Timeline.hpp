#pragma once
// Input timelines: scripted input for headless runs (`--input FILE`) and
// scenario tests. A timeline is a JSON object with a "frames" array; each entry
// says what happens at the start of one frame, counted from 0 = the first frame
// begun after playback starts, in strictly increasing order:
//
// { "frames": [
//     { "frame": 0,  "keyDown": ["RightArrow"] },
//     { "frame": 30, "keyUp": ["RightArrow"], "tap": ["Space"] },
//     { "frame": 40, "axes": { "Horizontal": -0.5 } },
//     { "frame": 50, "clearAxes": ["Horizontal"] },
//     { "frame": 60, "touches": [ { "id": 0, "x": 960, "y": 540, "phase": "began" } ] },
//     { "frame": 61, "touches": [ { "id": 0, "x": 990, "y": 540, "phase": "moved" } ] },
//     { "frame": 62, "touches": [ { "id": 0, "x": 990, "y": 540, "phase": "ended" } ] },
//     { "frame": 65, "mouse": { "x": 400, "y": 300, "left": "down" } },
//     { "frame": 70, "buttons": [ { "controller": 1, "button": 1, "down": true } ],
//                    "controllerAxes": [ { "controller": 1, "axis": "leftx", "value": 0.8 } ] } ] }
//
// "tap" presses and releases keys inside the frame (down and up both read that
// frame). "mouse" moves the pointer (and presses or releases the left button
// there) as the window's own mouse events, before the frame's keys. Key names
// are engine key names, axes are named axes of the input settings held until
// cleared, touch and mouse positions are screen pixels from the bottom-left
// corner. Unknown keys, names and values are errors naming the file and the
// JSON path.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Controllers.hpp"
#include "engine/input/Input.hpp"

namespace engine::input {

struct TimelineFrame {
    int frame = 0;
    struct Mouse {
        Vec2 position;
        std::optional<bool> left;  ///< the left button goes down (true) or up there
    };
    std::optional<Mouse> mouse;
    std::vector<KeyCode> keyDown, keyUp, tap;
    std::vector<std::pair<std::string, float>> axes;
    std::vector<std::string> clearAxes;
    struct TouchEvent {
        int id;
        Vec2 position;
        TouchPhase phase;
    };
    std::vector<TouchEvent> touches;
    struct Button {
        int controller, button;
        bool down;
    };
    std::vector<Button> buttons;
    struct Axis {
        int controller;
        ControllerAxis axis;
        float value;
    };
    std::vector<Axis> controllerAxes;
};

struct InputTimeline {
    std::vector<TimelineFrame> frames;
};

/// Parses a timeline; on failure false with "FILE: /json/path: what is wrong".
bool parseTimeline(std::string_view json, const std::string& fileName, InputTimeline& out,
                   std::string& error);
bool loadTimelineFile(const std::filesystem::path& path, InputTimeline& out, std::string& error);

/// Plays a timeline from the next input::beginFrame on, replacing one already playing.
void playTimeline(InputTimeline timeline);
/// Loads and plays; false with the error when the file is invalid (nothing plays then).
bool playTimelineFile(const std::filesystem::path& path, std::string& error);
/// Whether entries remain to be fed.
bool timelinePlaying();

}  // namespace engine::input
