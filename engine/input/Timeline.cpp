/*
 * Reads scripted input from JSON and replays it frame by frame. Parsing checks the whole text
 * first and throws on the first fault, which the public functions turn into false and an error
 * text. A parsed timeline is handed to the one shared player, and advanceTimeline() then feeds the
 * entries that are due and counts the frame. Feeding goes through window events for the mouse and
 * through the inject functions for the rest, so the named axes must be known before a timeline is
 * parsed.
 */
#include "engine/input/Timeline.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/Inject.hpp"
#include "engine/input/InputState.hpp"
#include "engine/input/JsonRead.hpp"
#include "engine/ui/Ui.hpp"

namespace engine::input {
namespace {

using namespace detail;

struct Player {
    InputTimeline timeline;
    // Index of the first entry not yet fed; it only moves forward during playback.
    size_t next = 0;
    int frame = 0;  // frames begun since playback started
    bool playing = false;
};

Player& player() {
    static Player p;
    return p;
}

std::vector<KeyCode> keys(const Json& obj, std::string_view key, const std::string& path) {
    // Without the array the list stays empty, and feed() then has nothing to inject for it. The
    // path grows by key and index, so an error points at the exact element.
    std::vector<KeyCode> out;
    if (const Json* arr = optionalArray(obj, key, path))
        for (size_t i = 0; i < arr->size(); ++i)
            out.push_back(readKey((*arr)[i], childPath(childPath(path, key), i)));
    return out;
}

TimelineFrame parseFrame(const Json& f, const std::string& path) {
    expectObject(f, path,
                 {"frame", "mouse", "keyDown", "keyUp", "tap", "axes", "clearAxes", "touches", "buttons",
                  "controllerAxes"});
    TimelineFrame out;
    const Json* frame = member(f, "frame");
    if (!frame) throw JsonError(childPath(path, "frame"), "missing");
    out.frame = readInt(*frame, childPath(path, "frame"), 0, 100000000);
    if (const Json* mouse = member(f, "mouse")) {
        std::string mpath = childPath(path, "mouse");
        expectObject(*mouse, mpath, {"x", "y", "left"});
        // Both coordinates are required even for a click, because feed() moves the pointer before
        // it presses. Checking here also means the lookups below meet existing keys.
        for (const char* k : {"x", "y"})
            if (!member(*mouse, k)) throw JsonError(childPath(mpath, k), "missing");
        TimelineFrame::Mouse m;
        m.position = Vec2{readNumber((*mouse)["x"], childPath(mpath, "x")),
                          readNumber((*mouse)["y"], childPath(mpath, "y"))};
        // Without "left" the optional stays empty, which is different from false: the pointer
        // moves and the button is left as it is, whereas false sends a release.
        if (member(*mouse, "left")) {
            std::string left = requiredString(*mouse, "left", mpath);
            if (left != "down" && left != "up")
                throw JsonError(childPath(mpath, "left"), "expected \"down\" or \"up\"");
            m.left = left == "down";
        }
        out.mouse = m;
    }
    out.keyDown = keys(f, "keyDown", path);
    out.keyUp = keys(f, "keyUp", path);
    out.tap = keys(f, "tap", path);
    if (const Json* axes = member(f, "axes")) {
        std::string apath = childPath(path, "axes");
        if (!axes->is_object()) throw JsonError(apath, "expected an object of axis names and values");
        for (const auto& [name, value] : axes->items()) {
            std::string vpath = childPath(apath, name);
            // Names are checked against the axes known at this moment, so the input settings have
            // to be in place before parsing. A misspelt name then fails here instead of being
            // injected later.
            if (!Input::hasAxis(name)) throw JsonError(vpath, "unknown axis \"" + name + "\"");
            float v = readNumber(value, vpath);
            if (v < -1 || v > 1) throw JsonError(vpath, "must be between -1 and 1");
            out.axes.emplace_back(name, v);
        }
    }
    if (const Json* clear = optionalArray(f, "clearAxes", path)) {
        for (size_t i = 0; i < clear->size(); ++i) {
            std::string vpath = childPath(childPath(path, "clearAxes"), i);
            std::string name = readString((*clear)[i], vpath);
            if (!Input::hasAxis(name)) throw JsonError(vpath, "unknown axis \"" + name + "\"");
            out.clearAxes.push_back(name);
        }
    }
    if (const Json* touches = optionalArray(f, "touches", path)) {
        for (size_t i = 0; i < touches->size(); ++i) {
            std::string tpath = childPath(childPath(path, "touches"), i);
            const Json& t = (*touches)[i];
            expectObject(t, tpath, {"id", "x", "y", "phase"});
            for (const char* k : {"id", "x", "y"})
                if (!member(t, k)) throw JsonError(childPath(tpath, k), "missing");
            TimelineFrame::TouchEvent e{};
            e.id = readInt(t["id"], childPath(tpath, "id"), 0, 1000);
            e.position = {readNumber(t["x"], childPath(tpath, "x")),
                          readNumber(t["y"], childPath(tpath, "y"))};
            std::string phase = requiredString(t, "phase", tpath);
            if (phase == "began")
                e.phase = TouchPhase::Began;
            else if (phase == "moved")
                e.phase = TouchPhase::Moved;
            else if (phase == "ended")
                e.phase = TouchPhase::Ended;
            else
                throw JsonError(childPath(tpath, "phase"), "expected \"began\", \"moved\" or \"ended\"");
            out.touches.push_back(e);
        }
    }
    if (const Json* buttons = optionalArray(f, "buttons", path)) {
        for (size_t i = 0; i < buttons->size(); ++i) {
            std::string bpath = childPath(childPath(path, "buttons"), i);
            const Json& b = (*buttons)[i];
            expectObject(b, bpath, {"controller", "button", "down"});
            for (const char* k : {"controller", "button", "down"})
                if (!member(b, k)) throw JsonError(childPath(bpath, k), "missing");
            // Controllers count from 1 and buttons from 0, so the highest button accepted is
            // kJoystickButtons - 1.
            out.buttons.push_back(
                {readInt(b["controller"], childPath(bpath, "controller"), 1, kMaxControllers),
                 readInt(b["button"], childPath(bpath, "button"), 0, kJoystickButtons - 1),
                 optionalBool(b, "down", bpath, true)});
        }
    }
    if (const Json* axes = optionalArray(f, "controllerAxes", path)) {
        for (size_t i = 0; i < axes->size(); ++i) {
            std::string apath = childPath(childPath(path, "controllerAxes"), i);
            const Json& a = (*axes)[i];
            expectObject(a, apath, {"controller", "axis", "value"});
            for (const char* k : {"controller", "value"})
                if (!member(a, k)) throw JsonError(childPath(apath, k), "missing");
            std::string name = requiredString(a, "axis", apath);
            auto axis = controllerAxisFromName(name);
            if (!axis) throw JsonError(childPath(apath, "axis"), "unknown controller axis \"" + name + "\"");
            float v = readNumber(a["value"], childPath(apath, "value"));
            if (v < -1 || v > 1) throw JsonError(childPath(apath, "value"), "must be between -1 and 1");
            out.controllerAxes.push_back(
                {readInt(a["controller"], childPath(apath, "controller"), 1, kMaxControllers), *axis, v});
        }
    }
    return out;
}

// The order is fixed and does not follow the order in the JSON. A key listed under both keyDown
// and keyUp is pressed and then released, and an axis listed under both axes and clearAxes is set
// and then cleared.
void feed(const TimelineFrame& f) {
    // The mouse goes in as the window's own events, so the menus' touch reading and the UI's
    // buttons both see it; it moves before the frame's keys, so a click lands where it points.
    if (f.mouse) {
        // Screen pixels are frame pixels; the window may show the frame scaled or letterboxed.
        const Vec2 w = ui::frameToWindow(ui::worldToFrame(f.mouse->position));
        // SDL mouse events carry whole pixels. Rounding takes 399.6 to 400, where a plain cast
        // would give 399 and shift the pointer towards zero.
        const int x = static_cast<int>(std::lround(w.x));
        const int y = static_cast<int>(std::lround(w.y));
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = x;
        motion.motion.y = y;
        Engine::dispatchEvent(motion);
        if (f.mouse->left) {
            SDL_Event click{};
            click.type = *f.mouse->left ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.x = x;
            click.button.y = y;
            Engine::dispatchEvent(click);
        }
    }
    for (KeyCode k : f.keyDown) inject::keyDown(k);
    for (KeyCode k : f.keyUp) inject::keyUp(k);
    for (KeyCode k : f.tap) {
        // Down and up go in back to back within one feed, so a tap needs no second entry to let
        // the key go.
        inject::keyDown(k);
        inject::keyUp(k);
    }
    for (const auto& [name, value] : f.axes) inject::axis(name, value);
    for (const auto& name : f.clearAxes) inject::clearAxis(name);
    for (const auto& t : f.touches) inject::touch(t.id, t.position, t.phase);
    for (const auto& b : f.buttons) inject::controllerButton(b.controller, b.button, b.down);
    for (const auto& a : f.controllerAxes) inject::controllerAxis(a.controller, a.axis, a.value);
}

}  // namespace

bool parseTimeline(std::string_view json, const std::string& fileName, InputTimeline& out,
                   std::string& error) {
    return guardedRead(fileName, error, [&] {
        Json root = parseJson(json);
        expectObject(root, "", {"frames"});
        const Json* frames = optionalArray(root, "frames", "");
        if (!frames) throw JsonError("/frames", "missing");
        // Entries are collected in a local timeline and moved to the caller only after the last
        // one has passed, so a failed parse leaves out untouched.
        InputTimeline parsed;
        for (size_t i = 0; i < frames->size(); ++i) {
            std::string path = childPath("/frames", i);
            parsed.frames.push_back(parseFrame((*frames)[i], path));
            // Two entries for one frame are refused as well: 10 followed by 10 fails just like 10
            // followed by 5. advanceTimeline() relies on this order, since it stops at the first
            // entry that is not due.
            if (i > 0 && parsed.frames[i].frame <= parsed.frames[i - 1].frame)
                throw JsonError(childPath(path, "frame"), "frames must be in increasing order");
        }
        out = std::move(parsed);
    });
}

bool loadTimelineFile(const std::filesystem::path& path, InputTimeline& out, std::string& error) {
    return loadFile(path, error, [&](const std::string& text, const std::string& name) {
        return parseTimeline(text, name, out, error);
    });
}

// Rewinds both counters, so frame numbers in the new timeline count from the next
// advanceTimeline(). Nothing is injected here, and keys or axes set by an earlier timeline are not
// undone.
void playTimeline(InputTimeline timeline) {
    Player& p = player();
    p.timeline = std::move(timeline);
    p.next = 0;
    p.frame = 0;
    p.playing = true;
}

bool playTimelineFile(const std::filesystem::path& path, std::string& error) {
    InputTimeline t;
    // A bad file returns before the player is touched, so a timeline that is already playing
    // carries on.
    if (!loadTimelineFile(path, t, error)) return false;
    playTimeline(std::move(t));
    return true;
}

bool timelinePlaying() {
    const Player& p = player();
    // The playing flag stays set after the last entry, so the index is what tells whether
    // something is left.
    return p.playing && p.next < p.timeline.frames.size();
}

namespace detail {

void advanceTimeline() {
    Player& p = player();
    if (!p.playing) return;
    // Feeds before counting, so entry 0 goes out on the first call. With entries at 0 and 30, that
    // call feeds the first and raises the counter to 1; the 31st call finds it at 30 and feeds the
    // second.
    while (p.next < p.timeline.frames.size() && p.timeline.frames[p.next].frame <= p.frame)
        feed(p.timeline.frames[p.next++]);
    p.frame += 1;
}

// Drops the timeline together with its counters, so remaining entries are never fed.
void resetTimeline() { player() = {}; }

}  // namespace detail
}  // namespace engine::input
