/*
 * Keeps SDL game controllers in numbered slots of the shared input state and turns SDL events into
 * queued key changes, live axis values and accelerations. openControllers starts the SDL
 * subsystems and opens the pads already plugged in, handleControllerEvent applies later changes,
 * and closeControllers undoes both. Axis events only touch liveAxes; snapshotControllers copies
 * them into frameAxes, which is what controllerAxis reads. Button events are queued in
 * pendingKeys, while the dpad axes are built from padHeld as it stands when the snapshot runs.
 */
#include "engine/input/Controllers.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"

namespace engine {
namespace {

using input::detail::ControllerSlot;
using input::detail::state;

// SDL reports acceleration in metres per second squared. Dividing by this gives units of g, so a
// device lying still reads a vector of length about 1.
constexpr float kStandardGravity = 9.80665f;

// Indexed by the ControllerAxis value in both directions, so the order must follow the enum. The
// names must be lower case, because lookups compare against lowered text.
constexpr std::string_view kAxisNames[kControllerAxisCount] = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger", "dpadx", "dpady",
};

// Stays empty until the first call of vibrate.
std::optional<input::VibrationRequest>& lastRequest() {
    static std::optional<input::VibrationRequest> r;
    return r;
}

// Maps an SDL instance id to a controller number from 1, or 0 when no slot holds it. Injected
// slots are skipped: SDL never gave them an id, so whatever they hold must not match a real pad.
int numberOf(SDL_JoystickID instance) {
    auto& cs = state().controllers;
    for (size_t i = 0; i < cs.size(); ++i)
        if (cs[i].present && !cs[i].injected && cs[i].instance == instance) return static_cast<int>(i) + 1;
    return 0;
}

// The lowest free number wins: with 1 and 3 taken, the next pad becomes 2. Injected slots count as
// taken. 0 means all are in use.
int freeNumber() {
    auto& cs = state().controllers;
    for (size_t i = 0; i < cs.size(); ++i)
        if (!cs[i].present) return static_cast<int>(i) + 1;
    return 0;
}

// Buttons still held on a pad that goes away must read "went up", or a menu would see them held forever.
void releaseButtons(int number) {
    auto& s = state();
    for (int k = 0; k < kJoystickButtons; ++k) {
        KeyCode code = joystickButton(number, k);
        // Queued like a real button event rather than cleared in place, so the release takes the
        // same path as any other.
        if (s.held[static_cast<size_t>(code)]) s.pendingKeys.push_back({code, false});
    }
}

void openDevice(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        log::info(std::string("Input: joystick without a controller mapping ignored: ") +
                  (SDL_JoystickNameForIndex(deviceIndex) ? SDL_JoystickNameForIndex(deviceIndex) : "?"));
        return;
    }
    // A device index can shift when pads come and go, while the instance id stays the same for as
    // long as the pad is connected. The slot therefore remembers the instance.
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (numberOf(instance) != 0) return;  // already open (init enumerates, then the added event arrives)
    int number = freeNumber();
    if (number == 0) {
        log::info("Input: more than four controllers; the extra one is ignored");
        return;
    }
    // Opened only once a number is found, so the early returns above have no handle to close.
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        log::warning(std::string("Input: cannot open controller: ") + SDL_GetError());
        return;
    }
    ControllerSlot& c = *input::detail::slot(number);
    c = {};
    c.present = true;
    c.device = gc;
    c.instance = instance;
    c.name = SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "Controller";
    // SDL sends sensor updates only after the sensor is enabled, so the flag needs both the sensor
    // and a successful enable, which returns 0.
    if (SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_TRUE) == 0)
        c.hasAccelerometer = true;
    log::info("Input: controller " + std::to_string(number) + " connected: " + c.name);
}

void closeSlot(int number) {
    ControllerSlot& c = *input::detail::slot(number);
    releaseButtons(number);
    if (c.device) SDL_GameControllerClose(c.device);
    log::info("Input: controller " + std::to_string(number) + " disconnected: " + c.name);
    // Cleared last, because the log line still needs the name. This also frees the number for the
    // next pad.
    c = {};
}

// Sint16 is lopsided: 32767 gives exactly 1, but -32768 gives about -1.00003, which the max brings
// back to -1.
float normalised(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }

void openAccelerometer() {
    auto& s = state();
    // At most one sensor is held, and none is looked for when the optional sensor subsystem did
    // not start.
    if (s.accelSensor || SDL_WasInit(SDL_INIT_SENSOR) == 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        // A sensor that fails to open gives null, and the loop goes on to the next one.
        s.accelSensor = SDL_SensorOpen(i);
        if (s.accelSensor) return;
    }
}

}  // namespace

std::optional<ControllerAxis> controllerAxisFromName(std::string_view name) {
    std::string l(name);
    // The cast to unsigned char matters, since tolower is undefined for negative values other than
    // EOF.
    for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (int i = 0; i < kControllerAxisCount; ++i)
        if (kAxisNames[i] == l) return static_cast<ControllerAxis>(i);
    return std::nullopt;
}

std::string_view controllerAxisName(ControllerAxis axis) { return kAxisNames[static_cast<int>(axis)]; }

namespace input {

bool controllerConnected(int number) {
    auto* c = detail::slot(number);
    return c && c->present;
}

std::string controllerName(int number) {
    auto* c = detail::slot(number);
    return c && c->present ? c->name : std::string();
}

int controllerCount() {
    const auto& cs = detail::state().controllers;
    return static_cast<int>(std::count_if(cs.begin(), cs.end(), [](const auto& c) { return c.present; }));
}

// Reads the frame copy, so the value holds still between snapshots even when motion events arrive
// in the meantime.
float controllerAxis(int number, ControllerAxis axis) {
    auto* c = detail::slot(number);
    return c && c->present ? c->frameAxes[static_cast<size_t>(axis)] : 0.0f;
}

namespace {
float gVibrationScale = 1.0f;
}  // namespace

void setVibrationScale(float scale) { gVibrationScale = std::clamp(scale, 0.0f, 1.0f); }
float vibrationScale() { return gVibrationScale; }

// With a scale of 0.5, vibrate(0, 0.5, 1, 200) stores strengths 0.25 and 0.5 and sends 16383 and
// 32767 to each open pad. One pad accepting the request is enough for true.
bool vibrate(int controllerIndex, float low, float high, int ms) {
    low = std::clamp(low, 0.0f, 1.0f) * gVibrationScale;
    high = std::clamp(high, 0.0f, 1.0f) * gVibrationScale;
    ms = std::max(0, ms);
    // Recorded after clamping and scaling, so lastVibration shows the scaled strengths, not the
    // ones passed in.
    lastRequest() = VibrationRequest{controllerIndex, low, high, ms};
    bool any = false;
    for (int n = 1; n <= kMaxControllers; ++n) {
        if (controllerIndex != 0 && controllerIndex != n) continue;
        auto* c = detail::slot(n);
        // Injected slots are present but have no SDL device to rumble.
        if (!c->present || !c->device) continue;
        if (SDL_GameControllerRumble(c->device, static_cast<Uint16>(low * 65535.0f),
                                     static_cast<Uint16>(high * 65535.0f), static_cast<Uint32>(ms)) == 0)
            any = true;
    }
    return any;
}

std::optional<VibrationRequest> lastVibration() { return lastRequest(); }

int addControllerMappings(const std::filesystem::path& file) {
    int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added < 0)
        log::warning("Input: cannot read controller mappings " + file.string() + ": " + SDL_GetError());
    return added;
}

namespace detail {

// A slot that is already present comes back unchanged, so a real pad keeps its device and is not
// marked as injected.
ControllerSlot* injectSlot(int number) {
    ControllerSlot* c = slot(number);
    if (c && !c->present) {
        *c = {};
        c->present = true;
        c->injected = true;
        c->name = "Virtual Controller " + std::to_string(number);
    }
    return c;
}

// A repeated call skips the SDL start-up, and openDevice passes over pads that already have a
// number. If the start-up fails, sdlOpened stays false and a later call tries again.
void openControllers() {
    auto& s = state();
    if (!s.sdlOpened) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            log::warning(std::string("Input: game controllers unavailable: ") + SDL_GetError());
            return;
        }
        SDL_InitSubSystem(SDL_INIT_SENSOR);  // optional: most desktops have none
        s.sdlOpened = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openDevice(i);
    openAccelerometer();
}

void closeControllers() {
    auto& s = state();
    // Devices and the sensor are closed before their subsystems shut down, as their handles belong
    // to those subsystems. Injected slots stay present.
    for (int n = 1; n <= kMaxControllers; ++n)
        if (slot(n)->present && !slot(n)->injected) closeSlot(n);
    if (s.accelSensor) SDL_SensorClose(s.accelSensor);
    s.accelSensor = nullptr;
    if (s.sdlOpened) {
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        s.sdlOpened = false;
    }
}

// The result says whether the event is of a kind handled here, not whether it changed anything: an
// event from an unknown pad still returns true.
bool handleControllerEvent(const SDL_Event& e) {
    auto& s = state();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts a device index in which; for a removed one it is the
            // instance id. That is why one goes to openDevice and the other through numberOf.
            openDevice(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (int n = numberOf(e.cdevice.which)) closeSlot(n);
            return true;
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int n = numberOf(e.cbutton.which);
            int k = joystickButtonIndex(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (n == 0 || k < 0) return true;
            s.pendingKeys.push_back({joystickButton(n, k), e.type == SDL_CONTROLLERBUTTONDOWN});
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int n = numberOf(e.caxis.which);
            if (n == 0) return true;
            // Places 0 to 5 follow ControllerAxis. Places 6 and 7, the dpad, are filled in by
            // snapshotControllers.
            auto& axes = slot(n)->liveAxes;
            float v = normalised(e.caxis.value);
            switch (static_cast<SDL_GameControllerAxis>(e.caxis.axis)) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    axes[0] = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    axes[1] = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    axes[2] = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    axes[3] = v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    axes[4] = std::max(0.0f, v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    axes[5] = std::max(0.0f, v);
                    break;
                case SDL_CONTROLLER_AXIS_INVALID:
                case SDL_CONTROLLER_AXIS_MAX:
                    break;
            }
            return true;
        }
        case SDL_CONTROLLERSENSORUPDATE: {
            int n = numberOf(e.csensor.which);
            if (n == 0 || e.csensor.sensor != SDL_SENSOR_ACCEL) return true;
            slot(n)->acceleration =
                Vec3{e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]} / kStandardGravity;
            return true;
        }
        case SDL_SENSORUPDATE:
            if (s.accelSensor && e.sensor.which == SDL_SensorGetInstanceID(s.accelSensor))
                s.sensorAcceleration =
                    Vec3{e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]} / kStandardGravity;
            return true;
        default:
            return false;
    }
}

void snapshotControllers() {
    auto& s = state();
    for (int n = 1; n <= kMaxControllers; ++n) {
        ControllerSlot& c = *slot(n);
        if (!c.present) {
            c.frameAxes.fill(0);
            continue;
        }
        // The lambda asks for the pad's own button state by its key code, so keyboard keys play no
        // part.
        auto held = [&](int k) { return s.padHeld[static_cast<size_t>(joystickButton(n, k))] != 0; };
        // Dpad buttons 11..14 are up, down, left, right (see joystickButtonIndex).
        float dx = static_cast<float>(held(14)) - static_cast<float>(held(13)) + c.injectedDpad[0];
        float dy = static_cast<float>(held(11)) - static_cast<float>(held(12)) + c.injectedDpad[1];
        // Copies the whole array, so the two dpad places must be written after it or they would be
        // overwritten.
        c.frameAxes = c.liveAxes;
        // Left and right held together cancel to 0. A held button plus an injected 1 sums to 2 and
        // is clamped to 1.
        c.frameAxes[6] = std::clamp(dx, -1.0f, 1.0f);
        c.frameAxes[7] = std::clamp(dy, -1.0f, 1.0f);
    }
}

}  // namespace detail
}  // namespace input
}  // namespace engine
