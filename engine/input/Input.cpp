/*
 * Gathers input as it arrives and freezes it into one consistent picture per frame. handleEvent
 * mostly queues key and touch changes; beginFrame replays them into held, down and up flags and
 * the touch list, then updates controllers, axes, players and on-screen joysticks. The Input
 * methods only read that result, so answers about keys and touches stay the same until the next
 * beginFrame. All of it lives in the one State returned by state(), which gestures and injection
 * use too. init loads controller mappings, axes and actions before play.
 */
#include "engine/input/Input.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/input/Controllers.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/InputState.hpp"
#include "engine/ui/Ui.hpp"

namespace engine {
namespace input::detail {

State& state() {
    static State s;
    return s;
}

// insert reports whether the key was new, so the caller logs only the first time. reset empties
// the set and lets messages appear again.
bool reportOnce(const std::string& key) { return state().reported.insert(key).second; }

// Controller numbers start at 1 and array places at 0; number 0, meaning any controller, has no
// slot and gives null.
ControllerSlot* slot(int number) {
    if (number < 1 || number > kMaxControllers) return nullptr;
    return &state().controllers[static_cast<size_t>(number - 1)];
}

}  // namespace input::detail

namespace {

using input::detail::state;

// Codes outside the table share place 0 with KeyCode::None. applyKey refuses that place, so
// queries for a bad code need no check of their own.
size_t index(KeyCode code) {
    auto i = static_cast<int>(code);
    return i > 0 && i < kKeyCodeCount ? static_cast<size_t>(i) : 0;
}

// Names are often polled every frame, so an unknown one is logged once and then simply reads as
// not pressed.
std::optional<KeyCode> lookup(std::string_view name) {
    auto code = keyCodeFromName(name);
    if (!code && input::detail::reportOnce("key:" + std::string(name)))
        log::error("Input: unknown key name \"" + std::string(name) + "\"");
    return code;
}

// Relies on the mouse codes being consecutive from Mouse0; a button outside 0..6 becomes None and
// reads false.
KeyCode mouseKey(int button) {
    if (button < 0 || button > 6) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// SDL counts middle before right, while the game has right as 1 and middle as 2. Other buttons
// give -1 and handleEvent drops them.
int sdlMouseButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// SDL reports window coordinates from the top-left corner; the game reads frame pixels from the
// bottom-left, through the same mapping the UI's buttons use.
Vec2 fromWindow(float x, float y) { return ui::frameToWorld(ui::windowToFrame({x, y})); }

// Applies one key change and passes it on to the controller buttons the key is aliased to. A press
// and release within one frame leaves both down and up set with held clear, so a quick tap is not
// lost.
void applyKey(KeyCode code, bool down, bool fromAlias = false) {
    auto& s = state();
    size_t i = index(code);
    if (i == 0) return;
    // padHeld and padDown record only direct presses, never those that came through an alias.
    if (!fromAlias) {
        if (down && !s.padHeld[i]) s.padDown[i] = 1;
        s.padHeld[i] = down;
    }
    // Read before held is overwritten. A repeated press must not reach the alias loop, where it
    // would be counted twice.
    bool changed = (s.held[i] != 0) != down;
    if (down) {
        if (!s.held[i]) s.down[i] = 1;
        s.held[i] = 1;
    } else {
        if (s.held[i]) s.up[i] = 1;
        s.held[i] = 0;
    }
    if (!changed) return;
    // Aliases are keyboard keys onto controller buttons, never chained (the settings check it).
    for (KeyCode target : s.aliasTargets[i]) {
        // aliasHeld counts the keys holding the target. With two keys on one button, the first
        // press (0 to 1) presses it and only the last release (1 to 0) lets it go.
        auto t = index(target);
        if (down && s.aliasHeld[t]++ == 0) applyKey(target, true, true);
        // The check for a positive count keeps a release without a counted press from going below
        // zero.
        if (!down && s.aliasHeld[t] > 0 && --s.aliasHeld[t] == 0) applyKey(target, false, true);
    }
}

// "JoystickButtonK" follows the pads: held while any holds K, down when the first goes down.
void deriveAnyJoystickButtons() {
    auto& s = state();
    for (int k = 0; k < kJoystickButtons; ++k) {
        size_t any = index(joystickButton(0, k));
        // Still last frame's value, as nothing has derived this button yet in the current frame.
        bool wasHeld = s.held[any];
        bool held = false, wentDown = false;
        for (int n = 1; n <= kMaxControllers; ++n) {
            size_t i = index(joystickButton(n, k));
            held = held || s.held[i];
            wentDown = wentDown || s.down[i];
        }
        s.held[any] = held;
        // If one controller already holds K, a press on a second gives no new down, and up waits
        // until the last one lets go.
        s.down[any] = wentDown && !wasHeld;
        s.up[any] = wasHeld && !held;
    }
}

// Builds this frame's touches from last frame's list and the queued events. The order matters:
// finished touches go, the rest are set to resting, then the events are replayed.
void applyTouches() {
    auto& s = state();
    // Ended touches are removed one frame late so that readers see the Ended phase for a full
    // frame.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.newThisFrame = false;
    }
    for (const auto& p : s.pendingTouches) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const Touch& t) { return t.fingerId == p.id; });
        switch (p.phase) {
            case TouchPhase::Began:
                // Stays set until reset; the mouse's finger does not count as touch use.
                if (p.id != kMouseFingerId) s.touchUsed = true;
                if (it == s.touches.end()) {
                    s.touches.push_back({p.id, p.position, {}, p.position, TouchPhase::Began, true});
                } else {
                    // A finger reported down twice restarts; keep a single entry for it.
                    *it = {p.id, p.position, {}, p.position, TouchPhase::Began, true};
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // Moves of an unknown finger are ignored, for instance one still on the screen
                // when reset cleared the list.
                if (it == s.touches.end()) break;
                // Several moves in one frame add up: from x 100 to 104 to 110 gives a delta of 10.
                it->deltaPosition += p.position - it->position;
                it->position = p.position;
                // A finger that goes down and moves in the same frame keeps Began, so its first
                // phase is not hidden.
                if (it->phase != TouchPhase::Began && it->deltaPosition.sqrLength() > 0)
                    it->phase = TouchPhase::Moved;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (it == s.touches.end()) break;
                it->deltaPosition += p.position - it->position;
                it->position = p.position;
                // newThisFrame is left alone, so a touch that began and ended in one frame can
                // still be recognised as new.
                it->phase = p.phase;
                break;
        }
    }
    s.pendingTouches.clear();
}

}  // namespace

namespace input {

// Queues changes without touching held, down or up, so events arriving mid-frame cannot alter what
// the game reads. Only liveMouse moves at once, and beginFrame copies it.
void handleEvent(const SDL_Event& e) {
    auto& s = state();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;  // held state already covers auto-repeat
            KeyCode code = keyCodeFromSdl(e.key.keysym.sym);
            if (code != KeyCode::None) s.pendingKeys.push_back({code, e.type == SDL_KEYDOWN});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also raise mouse events; the finger events already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int b = sdlMouseButton(e.button.button);
            if (b < 0) return;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            s.pendingKeys.push_back({mouseKey(b), down});
            Vec2 p = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            s.liveMouse = p;
            // Only the left button acts as a finger, and only a real change of state queues a
            // touch.
            if (b == 0 && down != s.mouseFingerDown) {
                s.mouseFingerDown = down;
                s.pendingTouches.push_back({kMouseFingerId, p, down ? TouchPhase::Began : TouchPhase::Ended});
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Vec2 p = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            s.liveMouse = p;
            if (s.mouseFingerDown) s.pendingTouches.push_back({kMouseFingerId, p, TouchPhase::Moved});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL can raise finger events from the mouse; the mouse cases already queue that
            // finger themselves.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // Finger ids are only unique per touch device; fold the device in so two panels cannot collide.
            int id = static_cast<int>((e.tfinger.fingerId & 0xffff) | ((e.tfinger.touchId & 0x7fff) << 16));
            Vec2 p = ui::frameToWorld(ui::fingerToFrame({e.tfinger.x, e.tfinger.y}));
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            // The id holds the low 16 bits of the finger id with 15 bits of the device id above:
            // finger 5 on device 3 becomes 196613. The sign bit stays clear.
            s.pendingTouches.push_back({id, p, phase});
            return;
        }
        default:
            detail::handleControllerEvent(e);
            return;
    }
}

// Call once per frame: down and up last for a single call, so a second one would wipe them before
// the game reads them.
void beginFrame(float unscaledDelta) {
    auto& s = state();
    s.frame += 1;
    s.delta = unscaledDelta;
    // Runs before the pending lists are drained, so whatever it queues counts in this frame.
    detail::advanceTimeline();

    s.down.fill(0);
    s.up.fill(0);
    s.padDown.fill(0);
    for (const auto& k : s.pendingKeys) applyKey(k.code, k.down);
    s.pendingKeys.clear();
    // Needs the numbered buttons final, so it follows the whole key queue.
    deriveAnyJoystickButtons();

    s.mouse = s.liveMouse;
    applyTouches();
    detail::snapshotControllers();
    detail::updateAxes(unscaledDelta);
    detail::updateGamepadPlayers();
    detail::updateOnScreenJoysticks();
}

void init(const std::filesystem::path& assetsDir) {
    std::filesystem::path dir = assetsDir / "input";
    // With an error code, exists reports a failed check as false instead of throwing; a missing
    // database is simply skipped.
    std::error_code ec;
    // The mapping database must be in before controllers open, so they are opened with it.
    if (std::filesystem::exists(dir / "gamecontrollerdb.txt", ec)) {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        addControllerMappings(dir / "gamecontrollerdb.txt");
    }
    detail::openControllers();
    std::string error;
    // A failure here is logged and startup goes on.
    if (!loadAxesFile(dir / "axes.json", error)) log::error("Input: " + error);
    detail::loadDefaultActions(assetsDir);
}

void shutdown() { detail::closeControllers(); }

int frameNumber() { return state().frame; }
float frameDelta() { return state().delta; }

bool touchUsed() { return state().touchUsed; }

// Returns input to its state before the first frame, forgetting queued events, held keys and
// touches.
void reset() {
    auto& s = state();
    s.pendingKeys.clear();
    s.touchUsed = false;
    s.held.fill(0);
    s.down.fill(0);
    s.up.fill(0);
    s.aliasHeld.fill(0);
    s.padHeld.fill(0);
    s.padDown.fill(0);
    s.pendingTouches.clear();
    s.touches.clear();
    s.liveMouse = s.mouse = {};
    s.mouseFingerDown = false;
    for (auto& c : s.controllers) {
        // Virtual controllers vanish entirely, while real ones keep their device and only have
        // their readings zeroed.
        if (c.injected) c = {};
        c.liveAxes.fill(0);
        c.frameAxes.fill(0);
        c.acceleration = {};
    }
    s.sensorAcceleration = {};
    s.accelerationInjected = false;
    s.injectedAcceleration = {};
    // Frame numbers start over, so resetGestures must run too; its remembered frame could
    // otherwise match a new one and suppress a delivery.
    s.frame = 0;
    s.delta = 0;
    s.reported.clear();
    detail::resetAxes();
    detail::resetGamepad();
    detail::resetGestures();
    detail::resetTimeline();
    detail::resetDevice();
    detail::resetJoysticks();
}

}  // namespace input

bool Input::GetKey(KeyCode code) { return state().held[index(code)]; }
bool Input::GetKeyDown(KeyCode code) { return state().down[index(code)]; }
bool Input::GetKeyUp(KeyCode code) { return state().up[index(code)]; }

bool Input::GetKey(std::string_view name) {
    auto code = lookup(name);
    return code && GetKey(*code);
}
bool Input::GetKeyDown(std::string_view name) {
    auto code = lookup(name);
    return code && GetKeyDown(*code);
}
bool Input::GetKeyUp(std::string_view name) {
    auto code = lookup(name);
    return code && GetKeyUp(*code);
}

// Mouse and controller buttons share this array and count as keys. The search skips place 0, which
// stands for no key.
bool Input::anyKey() {
    const auto& h = state().held;
    return std::any_of(h.begin() + 1, h.end(), [](uint8_t v) { return v != 0; });
}
bool Input::anyKeyDown() {
    const auto& d = state().down;
    return std::any_of(d.begin() + 1, d.end(), [](uint8_t v) { return v != 0; });
}

bool Input::GetMouseButton(int button) { return GetKey(mouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(mouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(mouseKey(button)); }
Vec2 Input::mousePosition() { return state().mouse; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
// An index out of range gives a blank static touch, so the reference is valid either way. A
// reference to a real touch should not be kept past the next beginFrame, which rebuilds the list.
const Touch& Input::GetTouch(int i) {
    static const Touch none{};
    const auto& t = state().touches;
    return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : none;
}
const std::vector<Touch>& Input::touches() { return state().touches; }

// Picks one source in order: the injected value, the device's sensor, the first present controller
// with an accelerometer, otherwise zero.
Vec3 Input::acceleration() {
    const auto& s = state();
    if (s.accelerationInjected) return s.injectedAcceleration;
    if (s.accelSensor) return s.sensorAcceleration;
    for (const auto& c : s.controllers)
        if (c.present && c.hasAccelerometer) return c.acceleration;
    return {};
}

}  // namespace engine
