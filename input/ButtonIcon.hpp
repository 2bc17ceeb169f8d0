#pragma once
// A button picture that follows the device the player used last: a key cap
// while the keyboard was last, the controller's button once a pad was. Sits on
// the images under a TextWithIcon subtitle; `action` names the button.
// The key cap is the key the action is bound to now: after a rebinding in the
// options a key without a picture of its own shows its name on a blank cap.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

class ButtonIcon : public engine::Component {
public:
    /// "Submit", "Cancle", "XButton", "YButton", "Move", "Pause" or "LB".
    std::string action = "Submit";

    enum class Device { Keyboard, Controller };

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    /// Shows another action's picture from now on.
    void setAction(const std::string& name);

    /// The device whose pictures show now: the player's last active one; before any input a
    /// connected controller, else the keyboard.
    static Device currentDevice();
    /// The picture's asset path for an action on a device ("sprites/icons/key_space.svg"), from the
    /// bindings in force; the blank cap when the bound key has no picture of its own; empty for an
    /// unknown action.
    static std::string spritePath(const std::string& action, Device device);
    /// The words on a key cap for a key ("Space", "Enter", "Esc", "K", "Left").
    static std::string keyLabel(engine::KeyCode key);
    /// What the keyboard's cap of an action says, from the bindings in force: the label of its first
    /// key ("Space"), for "Move" those of the first keys of up, left, down and right ("WASD"); empty
    /// for an unknown action or one without keys.
    static std::string keyText(const std::string& action);
    /// Whether the cap needs words written on it (the bound key has no picture of its own).
    static bool needsLabel(const std::string& action);
    /// The words on the blank cap, one per cap drawn: one, or for "Move" four (up, left, down,
    /// right; an arrow key keeps its arrow); none while the picture says it all.
    static std::vector<std::string> capWords(const std::string& action);

    /// The (first) words drawn on a blank cap; null while the picture says it all.
    engine::ui::Text* label() const;
    /// Every word drawn now, in cap order.
    std::vector<std::string> labelTexts() const;

private:
    void show(Device device);
    void placeLabel();
    bool shown_ = false;
    Device device_ = Device::Keyboard;
    std::string keys_;
    std::vector<engine::Handle<engine::ui::Text>> labels_;
    // Per label, the words and place size its font size was last fitted to.
    std::vector<std::string> fitted_;
};
