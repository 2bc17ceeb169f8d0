#pragma once
// A button picture that follows the device the player used last: a key cap
// while the keyboard was last, the controller's button once a pad was. Sits on
// the images under a TextWithIcon subtitle; `action` names the button.

#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class Sprite;
}

class ButtonIcon : public engine::Component {
public:
    /// "Submit", "Cancle", "XButton", "YButton", "Move", "Pause" or "LB".
    std::string action = "Submit";

    enum class Device { Keyboard, Controller };

    void Start() override;
    void Update() override;
    /// Shows another action's picture from now on.
    void setAction(const std::string& name);

    /// The device whose pictures show now: the player's last active one; before any input a
    /// connected controller, else the keyboard.
    static Device currentDevice();
    /// The picture's asset path for an action on a device ("sprites/icons/key_space.svg"); empty for an
    /// unknown action.
    static std::string spritePath(const std::string& action, Device device);

private:
    void show(Device device);
    bool shown_ = false;
    Device device_ = Device::Keyboard;
};
