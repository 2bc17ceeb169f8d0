// Named axes of the input settings (assets/input/axes.json):
//
// { "axes": [ { "name": "Horizontal",
//               "positive": ["RightArrow", "D"], "negative": ["LeftArrow", "A"],
//               "gravity": 3, "sensitivity": 3, "snap": true, "deadZone": 0.19,
//               "controllers": [ { "axis": "leftx", "joystick": 0, "invert": false } ] } ],
//   "keyAliases": { "Joystick1Button1": ["Space", "Return"] } }
//
// Keys ramp towards -1/0/1 at `sensitivity` units per second and fall back at
// `gravity` units per second; with `snap` a reversed key jumps through zero.
// Controller axes ("leftx" ... "dpady", see Controllers.hpp) are read as they
// are, past the dead zone and rescaled so the edge of the dead zone is 0;
// "joystick" 0 reads every controller, 1..4 one. The larger magnitude of keys
// and controllers wins.
//
// keyAliases lets keyboard keys press controller buttons, so code that reads
// "Joystick1Button1" for its action button also answers a keyboard player.

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.hpp"
#include "engine/input/Inject.hpp"
#include "engine/input/InputState.hpp"
#include "engine/input/JsonRead.hpp"

namespace engine {
namespace {

using namespace input::detail;

// One controller axis feeding a named axis. An axis may list several, and updateAxes keeps the
// strongest reading among them.
struct AxisSource {
    ControllerAxis axis = ControllerAxis::LeftX;
    int joystick = 0;
    bool invert = false;
};

// One axis as read from the file. The initial values double as the defaults, since parseAxes
// passes each field as the fallback for its own key.
struct AxisDef {
    std::string name;
    std::vector<KeyCode> positive, negative;
    float gravity = 3, sensitivity = 3;
    bool snap = true;
    float deadZone = 0.19f;
    std::vector<AxisSource> sources;
};

// Per-axis values rewritten by updateAxes. Only keyValue carries over from one update to the next;
// the other two are worked out afresh.
struct AxisRuntime {
    float keyValue = 0;  // ramped
    float keyRaw = 0;    // -1, 0 or 1
    float controllerValue = 0;
};

// Everything the axes know. defs and runtime run in parallel: byName gives an index valid in both,
// so the two must keep the same length and order.
struct AxesState {
    std::vector<AxisDef> defs;
    std::unordered_map<std::string, size_t> byName;
    std::vector<AxisRuntime> runtime;
    // Injected values, which need not name an axis from the file. The transparent std::less<> lets
    // the getters look up a string_view without building a string.
    std::map<std::string, float, std::less<>> overrides;
    // Indexed by the key being pressed; each entry lists the controller buttons that key stands in
    // for.
    std::array<std::vector<KeyCode>, kKeyCodeCount> aliasTargets;
};

AxesState& axes() {
    static AxesState s;
    return s;
}

// Keeps the sign and stretches what lies past the dead zone to 0..1. With a dead zone of 0.19,
// -0.595 becomes (0.595 - 0.19) / 0.81 = 0.5, returned as -0.5.
float pastDeadZone(float v, float deadZone) {
    float a = std::fabs(v);
    if (a <= deadZone) return 0.0f;
    float scaled = deadZone < 1.0f ? (a - deadZone) / (1.0f - deadZone) : 0.0f;
    return std::copysign(std::min(scaled, 1.0f), v);
}

// Compares by magnitude but returns the signed value. On a tie the first argument stays, so in the
// getters keys at 1 beat a controller at -1.
float larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

std::vector<KeyCode> readKeys(const Json& obj, std::string_view key, const std::string& path) {
    std::vector<KeyCode> keys;
    if (const Json* arr = optionalArray(obj, key, path))
        for (size_t i = 0; i < arr->size(); ++i)
            keys.push_back(readKey((*arr)[i], childPath(childPath(path, key), i)));
    return keys;
}

// Builds a complete new state and throws JsonError at the first problem, without touching the live
// axes. "axes" is required, "keyAliases" is not.
AxesState parseAxes(std::string_view text) {
    Json root = parseJson(text);
    expectObject(root, "", {"axes", "keyAliases"});
    const Json* list = optionalArray(root, "axes", "");
    if (!list) throw JsonError("/axes", "missing");
    AxesState out;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string path = childPath("/axes", i);
        const Json& a = (*list)[i];
        expectObject(
            a, path,
            {"name", "positive", "negative", "gravity", "sensitivity", "snap", "deadZone", "controllers"});
        AxisDef def;
        def.name = requiredString(a, "name", path);
        // A repeated name would leave the later definition out of reach, because emplace keeps the
        // first index.
        if (out.byName.count(def.name))
            throw JsonError(childPath(path, "name"), "axis \"" + def.name + "\" defined twice");
        def.positive = readKeys(a, "positive", path);
        def.negative = readKeys(a, "negative", path);
        def.gravity = optionalNumber(a, "gravity", path, def.gravity, 0, 1000);
        def.sensitivity = optionalNumber(a, "sensitivity", path, def.sensitivity, 0, 1000);
        def.snap = optionalBool(a, "snap", path, def.snap);
        // The 0.99 limit keeps the divisor in pastDeadZone well above zero.
        def.deadZone = optionalNumber(a, "deadZone", path, def.deadZone, 0, 0.99f);
        if (const Json* cs = optionalArray(a, "controllers", path)) {
            for (size_t j = 0; j < cs->size(); ++j) {
                std::string cpath = childPath(childPath(path, "controllers"), j);
                const Json& c = (*cs)[j];
                expectObject(c, cpath, {"axis", "joystick", "invert"});
                AxisSource src;
                std::string axisName = requiredString(c, "axis", cpath);
                auto axis = controllerAxisFromName(axisName);
                if (!axis)
                    throw JsonError(childPath(cpath, "axis"), "unknown controller axis \"" + axisName + "\"");
                src.axis = *axis;
                if (const Json* js = member(c, "joystick"))
                    src.joystick = readInt(*js, childPath(cpath, "joystick"), 0, kMaxControllers);
                src.invert = optionalBool(c, "invert", cpath, false);
                def.sources.push_back(src);
            }
        }
        // The size before the push is the index the new definition gets: 0 for the first axis, 1
        // for the second. The name is copied here before def is moved away.
        out.byName.emplace(def.name, out.defs.size());
        out.defs.push_back(std::move(def));
    }
    out.runtime.resize(out.defs.size());
    if (const Json* aliases = member(root, "keyAliases")) {
        if (!aliases->is_object())
            throw JsonError("/keyAliases", "expected an object of button names and key lists");
        for (const auto& [target, keys] : aliases->items()) {
            std::string path = childPath("/keyAliases", target);
            auto code = keyCodeFromName(target);
            int n = 0, k = 0;
            // n and k only receive the decoded parts. A target that decodes with n at 0 is refused
            // just like one that is no controller button.
            if (!code || !decodeJoystickButton(*code, n, k) || n == 0)
                throw JsonError(path, "expected a controller button name such as \"Joystick1Button1\"");
            if (!keys.is_array()) throw JsonError(path, "expected an array of key names");
            for (size_t i = 0; i < keys.size(); ++i) {
                KeyCode key = readKey(keys[i], childPath(path, i));
                // Controller buttons are refused as sources, so one alias can't trigger another.
                if (decodeJoystickButton(key, n, k))
                    throw JsonError(childPath(path, i), "must be a keyboard key");
                // The file lists keys per button; the table is turned round to list buttons per
                // key. A key named under two buttons ends up with both.
                out.aliasTargets[static_cast<size_t>(key)].push_back(*code);
            }
        }
    }
    return out;
}

// The returned pointer goes into the runtime vector, so it must not be kept across a loadAxes,
// which replaces that vector.
const AxisRuntime* find(std::string_view name) {
    auto& s = axes();
    auto it = s.byName.find(std::string(name));
    if (it == s.byName.end()) {
        if (reportOnce("axis:" + std::string(name)))
            log::error("Input: axis \"" + std::string(name) + "\" is not set up");
        return nullptr;
    }
    return &s.runtime[it->second];
}

}  // namespace

namespace input {

// Parsing comes first, so a file that fails leaves the current axes and aliases as they were. A
// successful load starts the ramps from zero.
bool loadAxes(std::string_view json, const std::string& fileName, std::string& error) {
    return guardedRead(fileName, error, [&] {
        AxesState parsed = parseAxes(json);
        // Injected values survive a reload. They have to be taken over before the old state is
        // replaced below.
        parsed.overrides = std::move(axes().overrides);
        state().aliasTargets = parsed.aliasTargets;
        // Holds recorded under the old aliases are dropped, as the same keys may now lead to other
        // buttons.
        state().aliasHeld.fill(0);
        axes() = std::move(parsed);
    });
}

bool loadAxesFile(const std::filesystem::path& path, std::string& error) {
    return loadFile(path, error, [&](const std::string& text, const std::string& name) {
        return loadAxes(text, name, error);
    });
}

namespace inject {

// The value stands in for the whole axis, without ramp or dead zone, until clearAxis or resetAxes
// removes it.
void axis(const std::string& name, float value) { axes().overrides[name] = std::clamp(value, -1.0f, 1.0f); }
void clearAxis(const std::string& name) { axes().overrides.erase(name); }

}  // namespace inject

namespace detail {

// Advances the ramps by dt seconds from the keys held at this moment, so key state has to be
// brought up to date before this call.
void updateAxes(float dt) {
    auto& s = axes();
    const auto& st = state();
    for (size_t i = 0; i < s.defs.size(); ++i) {
        const AxisDef& d = s.defs[i];
        AxisRuntime& r = s.runtime[i];
        auto anyHeld = [&](const std::vector<KeyCode>& keys) {
            return std::any_of(keys.begin(), keys.end(),
                               [&](KeyCode k) { return st.held[static_cast<size_t>(k)] != 0; });
        };
        // Opposite keys held together cancel to 0, and the axis then falls back by gravity as if
        // none were held.
        float target = static_cast<float>(anyHeld(d.positive)) - static_cast<float>(anyHeld(d.negative));
        r.keyRaw = target;
        if (target != 0) {
            // At 0.8 with target -1, sensitivity 3 and dt 0.1, snap gives 0 and then -0.3; without
            // it the value would only drop to 0.5.
            if (d.snap && r.keyValue * target < 0) r.keyValue = 0;
            // A sensitivity of 0 means no ramp: the value goes straight to the target. Gravity of
            // 0 likewise drops it to 0 at once.
            r.keyValue =
                d.sensitivity > 0 ? math::moveTowards(r.keyValue, target, d.sensitivity * dt) : target;
        } else {
            r.keyValue = d.gravity > 0 ? math::moveTowards(r.keyValue, 0, d.gravity * dt) : 0;
        }
        float c = 0;
        for (const AxisSource& src : d.sources) {
            for (int n = 1; n <= kMaxControllers; ++n) {
                if (src.joystick != 0 && src.joystick != n) continue;
                float v = pastDeadZone(input::controllerAxis(n, src.axis), d.deadZone);
                c = larger(c, src.invert ? -v : v);
            }
        }
        r.controllerValue = c;
    }
}

// Clears injected values and ramps but keeps the loaded definitions, so the axes work again from
// the next update.
void resetAxes() {
    auto& s = axes();
    s.overrides.clear();
    for (auto& r : s.runtime) r = {};
}

}  // namespace detail
}  // namespace input

float Input::GetAxis(std::string_view name) {
    const auto& o = axes().overrides;
    if (auto it = o.find(name); it != o.end()) return it->second;
    const AxisRuntime* r = find(name);
    return r ? larger(r->keyValue, r->controllerValue) : 0.0f;
}

// Only the key ramp is skipped. The controller part is the same as in GetAxis, so the result can
// still be a fraction.
float Input::GetAxisRaw(std::string_view name) {
    const auto& o = axes().overrides;
    if (auto it = o.find(name); it != o.end()) return it->second;
    const AxisRuntime* r = find(name);
    return r ? larger(r->keyRaw, r->controllerValue) : 0.0f;
}

// Asks about loaded definitions only: an axis that exists just as an injected value gives false,
// and an unknown name logs nothing.
bool Input::hasAxis(std::string_view name) { return axes().byName.count(std::string(name)) != 0; }

}  // namespace engine
