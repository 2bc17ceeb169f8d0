#include "input/ButtonIcon.hpp"

#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"
#include "engine/input/Controllers.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "input/PadloomTest.hpp"

namespace {

struct IconNames {
    const char* action;
    const char* key;
    const char* pad;     // the gamepad library's button
    const char* rawPad;  // the button the engine's joystick keys read without the library
};

// Without the library the action button is the right face button and back the bottom one
// (the joystick key table); the library's map puts them the other way round.
constexpr IconNames kIcons[] = {
    {"Submit", "key_space", "pad_a", "pad_b"},
    {"Cancle", "key_esc", "pad_b", "pad_a"},
    {"XButton", "key_x", "pad_x", "pad_x"},
    {"YButton", "key_c", "pad_y", "pad_y"},
    {"Move", "key_arrows", "pad_stick", "pad_stick"},
    {"Pause", "key_p", "pad_start", "pad_start"},
    {"LB", "key_q", "pad_lb", "pad_lb"},
};

}  // namespace

ButtonIcon::Device ButtonIcon::currentDevice() {
    if (const engine::gamepad::Player* p = engine::gamepad::player(0))
        if (const engine::gamepad::Controller* c = p->GetLastActiveController())
            return c->type == engine::gamepad::ControllerType::Joystick ? Device::Controller
                                                                        : Device::Keyboard;
    return engine::input::controllerCount() > 0 ? Device::Controller : Device::Keyboard;
}

std::string ButtonIcon::spritePath(const std::string& a, Device device) {
    for (const IconNames& n : kIcons) {
        if (a != n.action) continue;
        const char* file = device == Device::Keyboard ? n.key : PadloomTest::mUsePadloom ? n.pad : n.rawPad;
        return std::string("sprites/icons/") + file + ".svg";
    }
    return {};
}

void ButtonIcon::Start() { show(currentDevice()); }

void ButtonIcon::Update() {
    Device d = currentDevice();
    if (!shown_ || d != device_) show(d);
}

void ButtonIcon::setAction(const std::string& name) {
    if (name == action && shown_) return;
    action = name;
    show(currentDevice());
}

void ButtonIcon::show(Device device) {
    shown_ = true;
    device_ = device;
    auto* image = GetComponent<engine::ui::Image>();
    if (!image) return;
    std::string path = spritePath(action, device);
    if (path.empty()) {
        engine::log::warning("ButtonIcon '" + gameObject().name() + "': unknown action '" + action + "'");
        return;
    }
    std::string error;
    auto sprite = engine::assets().load<engine::Sprite>(path, error);
    if (!sprite) {
        engine::log::warning("ButtonIcon '" + gameObject().name() + "': " + error);
        return;
    }
    image->sprite = std::move(sprite);
}
