// The action map (assets/input/actions.json):
//
// { "pressThreshold": 0.5,
//   "players": [ { "id": 0, "name": "Player0", "keyboard": true, "controllers": [1, 2, 3, 4] } ],
//   "actions": [ { "name": "Horizontal", "type": "axis", "deadZone": 0.2,
//                  "positiveKeys": ["RightArrow", "D"], "negativeKeys": ["LeftArrow", "A"],
//                  "positiveButtons": ["dpright"], "negativeButtons": ["dpleft"],
//                  "axes": [ { "axis": "leftx", "invert": false } ] } ] }
//
// Buttons use SDL's game-controller names ("a", "b", "x", "y", "back", "start",
// "leftshoulder", "rightshoulder", "leftstick", "rightstick", "dpup" ...), axes the
// names of Controllers.hpp. A key or button that went down and up inside one
// frame still counts as pressed for that frame.

#include "engine/input/Gamepad.hpp"

#include <SDL2/SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"
#include "engine/input/JsonRead.hpp"

namespace engine::gamepad {

// One action with every input that can drive it. For each player, update reduces these inputs to
// one value from -1 to 1, or from 0 to 1 for a button action.
struct ActionDef {
    std::string name;
    bool isAxis = false;
    float deadZone = 0.2f;
    std::vector<KeyCode> positiveKeys, negativeKeys;
    std::vector<int> positiveButtons, negativeButtons;  // engine button indices 0..19
    struct Axis {
        ControllerAxis axis;
        bool invert;
    };
    std::vector<Axis> axes;
};

// The position of an action in this list is also the position of its state in each player's
// actions_, so the two must keep the same length and order.
struct ActionMap {
    float pressThreshold = 0.5f;
    std::vector<ActionDef> actions;
    std::vector<Player> players;
};

struct PlayerAccess {
    static Player make(int id, std::string name, bool keyboard, std::vector<int> controllers,
                       size_t actionCount) {
        Player p;
        p.id_ = id;
        p.name_ = std::move(name);
        p.keyboard_ = keyboard;
        p.controllers_ = std::move(controllers);
        // One resting state per action, so update can index by action without checking.
        p.actions_.resize(actionCount);
        return p;
    }
    static void update(Player& p, const ActionMap& map);
    // Keeps the id, the controllers and the number of states; only what was pressed and which
    // device was last used is forgotten.
    static void clear(Player& p) {
        for (auto& a : p.actions_) a = {};
        p.hasLast_ = false;
        p.last_ = {};
    }
};

namespace {

using namespace input::detail;

// Players live inside this map, so pointers from player() and the reference from players() refer
// into it.
ActionMap& actionMap() {
    static ActionMap m;
    return m;
}

// The map as loaded, so rebound keys can go back to what the game ships with.
ActionMap& defaultMap() {
    // Written only by loadActions. Rebinding and dead zone changes go to actionMap alone.
    static ActionMap m;
    return m;
}

// A miss is silent here, unlike in findAction, so the binding queries can ask about unknown names
// without a log line.
ActionDef* findDef(ActionMap& map, std::string_view name) {
    for (ActionDef& d : map.actions)
        if (d.name == name) return &d;
    return nullptr;
}

Binding bindingOf(const ActionDef* d, bool negative) {
    if (!d) return {};
    return negative ? Binding{d->negativeKeys, d->negativeButtons}
                    : Binding{d->positiveKeys, d->positiveButtons};
}

int buttonIndex(const Json& v, const std::string& path) {
    std::string name = readString(v, path);
    // SDL turns an unknown name into its invalid button, which has no engine index. The negative
    // index then becomes an error naming the place in the file.
    int index = joystickButtonIndex(SDL_GameControllerGetButtonFromString(name.c_str()));
    if (index < 0) throw JsonError(path, "unknown controller button \"" + name + "\"");
    return index;
}

template <class T, class Read>
std::vector<T> readList(const Json& obj, std::string_view key, const std::string& path, Read read) {
    // A list that is left out gives an empty vector. Each element is read with its own path, so an
    // error points at that element rather than at the whole list.
    std::vector<T> out;
    if (const Json* arr = optionalArray(obj, key, path))
        for (size_t i = 0; i < arr->size(); ++i)
            out.push_back(read((*arr)[i], childPath(childPath(path, key), i)));
    return out;
}

// Throws JsonError at the first problem. Everything is gathered in a local map, so bad text leaves
// the current map alone.
ActionMap parse(std::string_view text) {
    Json root = parseJson(text);
    expectObject(root, "", {"pressThreshold", "players", "actions"});
    ActionMap map;
    // The lower limit is above 0 because a threshold of 0 would count an action at rest as held.
    map.pressThreshold = optionalNumber(root, "pressThreshold", "", map.pressThreshold, 0.01f, 1.0f);
    const Json* actions = optionalArray(root, "actions", "");
    if (!actions) throw JsonError("/actions", "missing");
    std::unordered_set<std::string> names;
    for (size_t i = 0; i < actions->size(); ++i) {
        std::string path = childPath("/actions", i);
        const Json& a = (*actions)[i];
        expectObject(a, path,
                     {"name", "type", "deadZone", "positiveKeys", "negativeKeys", "positiveButtons",
                      "negativeButtons", "axes"});
        ActionDef d;
        d.name = requiredString(a, "name", path);
        if (!names.insert(d.name).second)
            throw JsonError(childPath(path, "name"), "action \"" + d.name + "\" defined twice");
        std::string type = requiredString(a, "type", path);
        if (type != "axis" && type != "button")
            throw JsonError(childPath(path, "type"), "expected \"axis\" or \"button\"");
        d.isAxis = type == "axis";
        // Kept below 1, since pastDeadZone divides by 1 - deadZone.
        d.deadZone = optionalNumber(a, "deadZone", path, d.deadZone, 0, 0.99f);
        d.positiveKeys = readList<KeyCode>(a, "positiveKeys", path, readKey);
        d.negativeKeys = readList<KeyCode>(a, "negativeKeys", path, readKey);
        d.positiveButtons = readList<int>(a, "positiveButtons", path, buttonIndex);
        d.negativeButtons = readList<int>(a, "negativeButtons", path, buttonIndex);
        d.axes = readList<ActionDef::Axis>(a, "axes", path, [](const Json& v, const std::string& p) {
            expectObject(v, p, {"axis", "invert"});
            std::string name = requiredString(v, "axis", p);
            auto axis = controllerAxisFromName(name);
            if (!axis) throw JsonError(childPath(p, "axis"), "unknown controller axis \"" + name + "\"");
            return ActionDef::Axis{*axis, optionalBool(v, "invert", p, false)};
        });
        map.actions.push_back(std::move(d));
    }
    // Players come after the actions because each one needs the final number of actions for its
    // states. Without a players entry there is one player with the keyboard and all four
    // controllers.
    if (const Json* players = optionalArray(root, "players", "")) {
        std::unordered_set<int> ids;
        for (size_t i = 0; i < players->size(); ++i) {
            std::string path = childPath("/players", i);
            const Json& p = (*players)[i];
            expectObject(p, path, {"id", "name", "keyboard", "controllers"});
            const Json* idValue = member(p, "id");
            if (!idValue) throw JsonError(childPath(path, "id"), "missing");
            int id = readInt(*idValue, childPath(path, "id"), 0, 1000);
            if (!ids.insert(id).second) throw JsonError(childPath(path, "id"), "player id used twice");
            std::string name =
                member(p, "name") ? requiredString(p, "name", path) : "Player" + std::to_string(id);
            bool keyboard = optionalBool(p, "keyboard", path, false);
            auto controllers = readList<int>(
                p, "controllers", path,
                [](const Json& v, const std::string& at) { return readInt(v, at, 1, kMaxControllers); });
            map.players.push_back(PlayerAccess::make(id, name, keyboard, controllers, map.actions.size()));
        }
    } else {
        map.players.push_back(PlayerAccess::make(0, "Player0", true, {1, 2, 3, 4}, map.actions.size()));
    }
    return map;
}

int findAction(std::string_view name) {
    const auto& actions = actionMap().actions;
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i].name == name) return static_cast<int>(i);
    // Games ask for actions every frame, so a wrong name is reported once instead of flooding the
    // log.
    if (reportOnce("action:" + std::string(name)))
        log::error("Input: gamepad action \"" + std::string(name) + "\" is not in the action map");
    return -1;
}

// Rescales what lies beyond the dead zone so the value starts at 0 instead of jumping. With a dead
// zone of 0.2, 0.2 gives 0, 0.6 gives 0.4 / 0.8 = 0.5, -0.6 gives -0.5 and 1 still gives 1.
float pastDeadZone(float v, float deadZone) {
    float a = std::fabs(v);
    if (a <= deadZone) return 0.0f;
    return std::copysign(std::min(1.0f, (a - deadZone) / (1.0f - deadZone)), v);
}

// Compares by size and keeps the sign. On a tie the first argument stays, so a keyboard value of 1
// is not replaced by a stick at -1.
float larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

void PlayerAccess::update(Player& p, const ActionMap& map) {
    const auto& s = state();
    auto pressed = [&](KeyCode k) {
        auto i = static_cast<size_t>(k);
        return s.held[i] != 0 || s.down[i] != 0;
    };
    auto wentDown = [&](KeyCode k) { return s.down[static_cast<size_t>(k)] != 0; };
    // Controller buttons are read without the keyboard aliases, which the keyboard source already covers.
    auto padPressed = [&](KeyCode k) {
        auto i = static_cast<size_t>(k);
        return s.padHeld[i] != 0 || s.padDown[i] != 0;
    };
    auto padWentDown = [&](KeyCode k) { return s.padDown[static_cast<size_t>(k)] != 0; };
    bool keyboardActive = false;
    std::vector<int> activeControllers;

    // For each action the strongest source wins: sources are compared through larger rather than
    // added up, so a key and a stick together do not exceed full deflection.
    for (size_t i = 0; i < map.actions.size(); ++i) {
        const ActionDef& d = map.actions[i];
        float value = 0;
        if (p.keyboard_) {
            float v = 0;
            for (KeyCode k : d.positiveKeys) v = std::max(v, pressed(k) ? 1.0f : 0.0f);
            // Each pressed negative key takes off 1: RightArrow with LeftArrow gives 0, while
            // LeftArrow with A gives -2, clamped to -1 below.
            for (KeyCode k : d.negativeKeys) v = pressed(k) ? v - 1.0f : v;
            value = larger(value, std::clamp(v, -1.0f, 1.0f));
            // Only a fresh press marks the keyboard as active; a key held down does not keep
            // claiming it.
            for (const auto* keys : {&d.positiveKeys, &d.negativeKeys})
                keyboardActive = keyboardActive || std::any_of(keys->begin(), keys->end(), wentDown);
        }
        for (int n : p.controllers_) {
            if (!input::controllerConnected(n)) continue;
            bool active = false;
            float b = 0;
            for (int k : d.positiveButtons) {
                b = std::max(b, padPressed(joystickButton(n, k)) ? 1.0f : 0.0f);
                active = active || padWentDown(joystickButton(n, k));
            }
            for (int k : d.negativeButtons) {
                b = padPressed(joystickButton(n, k)) ? b - 1.0f : b;
                active = active || padWentDown(joystickButton(n, k));
            }
            value = larger(value, std::clamp(b, -1.0f, 1.0f));
            for (const auto& ax : d.axes) {
                // The dead zone is applied before the test for activity, so a stick that drifts
                // inside it does not make its pad the last active one.
                float v = pastDeadZone(input::controllerAxis(n, ax.axis), d.deadZone);
                if (v != 0) active = true;
                value = larger(value, ax.invert ? -v : v);
            }
            if (active) activeControllers.push_back(n);
        }
        // A button action has no negative side, so anything pulling it below 0 reads as not
        // pressed.
        if (!d.isAxis) value = std::max(0.0f, value);
        Player::ActionState& st = p.actions_[i];
        // Down and up compare this frame with st.held from the last update, so both must be set
        // before st.held is overwritten. With a threshold of 0.5, values 0.4, 0.6, 0.6, 0.3 give
        // down on the second and up on the fourth.
        bool held = std::fabs(value) >= map.pressThreshold;
        st.down = held && !st.held;
        st.up = !held && st.held;
        st.held = held;
        st.value = value;
    }
    // A controller wins over the keyboard in the same frame: a stick held steady keeps claiming it.
    if (keyboardActive) {
        p.hasLast_ = true;
        p.last_ = {ControllerType::Keyboard, 0, "Keyboard"};
    }
    if (!activeControllers.empty()) {
        // Entries were added action by action, so with several active pads the last action that
        // saw activity decides, and within it the pad listed last.
        int n = activeControllers.back();
        p.hasLast_ = true;
        p.last_ = {ControllerType::Joystick, n, input::controllerName(n)};
    }
}

// Null for an unknown name, which the getters below turn into 0 or false, so a misspelt action
// acts like one that is never pressed.
const Player::ActionState* Player::action(std::string_view name) const {
    int i = findAction(name);
    return i < 0 || static_cast<size_t>(i) >= actions_.size() ? nullptr : &actions_[static_cast<size_t>(i)];
}

float Player::GetAxis(std::string_view a) const {
    const ActionState* s = action(a);
    return s ? s->value : 0.0f;
}
bool Player::GetButton(std::string_view a) const {
    const ActionState* s = action(a);
    return s && s->held;
}
bool Player::GetButtonDown(std::string_view a) const {
    const ActionState* s = action(a);
    return s && s->down;
}
bool Player::GetButtonUp(std::string_view a) const {
    const ActionState* s = action(a);
    return s && s->up;
}
// Points at the player's own record, whose contents change with later updates. Null until a device
// has been used since loading or the last clear.
const Controller* Player::GetLastActiveController() const { return hasLast_ ? &last_ : nullptr; }

// The pointer goes into the map's player list, so it must not be kept across a successful
// loadActions, which replaces that list.
Player* player(int id) {
    for (Player& p : actionMap().players)
        if (p.id() == id) return &p;
    if (input::detail::reportOnce("player:" + std::to_string(id)))
        log::error("Input: no gamepad player with id " + std::to_string(id));
    return nullptr;
}

const std::vector<Player>& players() { return actionMap().players; }

bool loadActions(std::string_view json, const std::string& fileName, std::string& error) {
    return guardedRead(fileName, error, [&] {
        // If parse throws, neither assignment runs and both maps stay as they were. On success the
        // new players start with resting states.
        actionMap() = parse(json);
        defaultMap() = actionMap();
    });
}

bool loadActionsFile(const std::filesystem::path& path, std::string& error) {
    return loadFile(path, error, [&](const std::string& text, const std::string& name) {
        return loadActions(text, name, error);
    });
}

std::vector<std::string> actionNames() {
    std::vector<std::string> out;
    for (const ActionDef& d : actionMap().actions) out.push_back(d.name);
    return out;
}

bool isAxisAction(std::string_view action) {
    const ActionDef* d = findDef(actionMap(), action);
    return d && d->isAxis;
}

// An unknown action gives an empty binding, the same as an action with nothing bound. The lists
// are copies, so changing them has no effect until setBinding.
Binding binding(std::string_view action, bool negative) {
    return bindingOf(findDef(actionMap(), action), negative);
}

Binding defaultBinding(std::string_view action, bool negative) {
    return bindingOf(findDef(defaultMap(), action), negative);
}

// Replaces both the keys and the buttons of one side, so a caller changing just one of them must
// pass the other back as well. Other actions using the same key are left alone.
bool setBinding(std::string_view action, bool negative, Binding b) {
    ActionDef* d = findDef(actionMap(), action);
    if (!d || (negative && !d->isAxis)) return false;
    // Only valid button indices may stay, because update turns them into key codes that index the
    // state arrays.
    std::erase_if(b.buttons, [](int i) { return i < 0 || i >= kJoystickButtons; });
    std::erase(b.keys, KeyCode::None);
    (negative ? d->negativeKeys : d->positiveKeys) = std::move(b.keys);
    (negative ? d->negativeButtons : d->positiveButtons) = std::move(b.buttons);
    return true;
}

void setStickDeadZone(float deadZone) {
    // The upper limit of 0.9 leaves at least a tenth of the stick's travel usable and keeps the
    // divisor in pastDeadZone well above 0.
    deadZone = std::clamp(deadZone, 0.0f, 0.9f);
    for (ActionDef& d : actionMap().actions)
        if (d.isAxis) d.deadZone = deadZone;
}

void restoreDefaultBindings() {
    ActionMap& map = actionMap();
    const ActionMap& defaults = defaultMap();
    // Players keep their action states: only what feeds them changes.
    map.pressThreshold = defaults.pressThreshold;
    // The defaults have the same actions in the same order, as rebinding never adds or removes
    // one, so the players' states still line up. Dead zones set by setStickDeadZone are also put
    // back.
    map.actions = defaults.actions;
}

std::string buttonName(int index) {
    // SDL offers no lookup by engine index, so its buttons are tried in turn until one maps to
    // this index.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        auto button = static_cast<SDL_GameControllerButton>(b);
        if (joystickButtonIndex(button) == index) {
            const char* name = SDL_GameControllerGetStringForButton(button);
            return name ? name : "";
        }
    }
    return {};
}

int buttonFromName(std::string_view name) {
    // SDL needs a null-terminated string, which a string_view does not promise. An unknown name
    // comes back as a negative index.
    std::string n(name);
    return joystickButtonIndex(SDL_GameControllerGetButtonFromString(n.c_str()));
}

}  // namespace engine::gamepad

namespace engine::input::detail {

// Reads the down flags and frame axes, so both must be up to date before it runs. It should run
// once per frame: a second run would see each new press as already held and clear its down flag.
void updateGamepadPlayers() {
    auto& map = gamepad::actionMap();
    for (auto& p : map.players) gamepad::PlayerAccess::update(p, map);
}

// The action map and any rebound keys stay; only the players' states are cleared.
void resetGamepad() {
    for (auto& p : gamepad::actionMap().players) gamepad::PlayerAccess::clear(p);
}

void loadDefaultActions(const std::filesystem::path& assetsDir) {
    std::string error;
    // A failure is logged and the game goes on with the map it had. Before any successful load
    // that map has no actions and no players, so player() returns null.
    if (!gamepad::loadActionsFile(assetsDir / "input" / "actions.json", error)) log::error("Input: " + error);
}

}  // namespace engine::input::detail
