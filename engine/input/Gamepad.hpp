#pragma once
// The gamepad action library: players by id, each reading named actions
// ("Horizontal", "Submit" ...) from the keyboard and from its controllers
// through the action map (assets/input/actions.json). Game code asks a player
// for an action and never sees which device fed it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.hpp"

namespace engine::gamepad {

enum class ControllerType { Keyboard, Joystick };

struct Controller {
    ControllerType type = ControllerType::Keyboard;
    /// Controller number 1..4 for a joystick, 0 for the keyboard.
    int number = 0;
    /// "Keyboard", or the controller's name as SDL reports it.
    std::string name;
};

class Player {
public:
    int id() const { return id_; }
    const std::string& name() const { return name_; }

    /// The action's value this frame: -1..1 for an axis action, 0..1 for a button action.
    /// An unknown action logs an error (once) and reads 0 / false.
    float GetAxis(std::string_view action) const;
    /// Held this frame (the value is past the press threshold).
    bool GetButton(std::string_view action) const;
    /// Went down / up this frame.
    bool GetButtonDown(std::string_view action) const;
    bool GetButtonUp(std::string_view action) const;

    /// The device that last moved one of this player's actions; null before any input.
    const Controller* GetLastActiveController() const;

    struct ActionState {
        float value = 0;
        bool held = false, down = false, up = false;
    };

private:
    friend struct PlayerAccess;
    const ActionState* action(std::string_view name) const;

    int id_ = 0;
    std::string name_;
    bool keyboard_ = false;
    std::vector<int> controllers_;  // numbers 1..4 this player reads
    std::vector<ActionState> actions_;
    bool hasLast_ = false;
    Controller last_;
};

/// The player with this id; null (and an error logged once) when the action map has none.
Player* player(int id);
const std::vector<Player>& players();

/// Loads an action map from JSON text; on failure false with the error naming the file and JSON
/// path, and the previous map kept.
bool loadActions(std::string_view json, const std::string& fileName, std::string& error);
bool loadActionsFile(const std::filesystem::path& path, std::string& error);

/// What one direction of an action listens to: keyboard keys and controller buttons (engine
/// button indices 0..19, see KeyCode.hpp). A button action has only the positive direction.
struct Binding {
    std::vector<KeyCode> keys;
    std::vector<int> buttons;
    bool operator==(const Binding&) const = default;
};
/// Every action's name, in map order.
std::vector<std::string> actionNames();
bool isAxisAction(std::string_view action);
/// The binding of an action's positive (or negative) direction; empty for an unknown action.
Binding binding(std::string_view action, bool negative = false);
/// Replaces it; false for an unknown action or the negative side of a button action.
bool setBinding(std::string_view action, bool negative, Binding binding);
/// The binding the loaded action map came with.
Binding defaultBinding(std::string_view action, bool negative = false);
/// The stick dead zone of every axis action (0..0.9); the map's own values come back with
/// restoreDefaultBindings.
void setStickDeadZone(float deadZone);
/// Back to the bindings and dead zones of the loaded action map.
void restoreDefaultBindings();
/// The SDL name of an engine button index ("a", "leftshoulder"); empty when it has none.
std::string buttonName(int index);
/// The engine button index of an SDL button name; -1 when unknown.
int buttonFromName(std::string_view name);

}  // namespace engine::gamepad
