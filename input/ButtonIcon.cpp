#include "input/ButtonIcon.hpp"

#include <algorithm>
#include <array>

#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"
#include "engine/input/Controllers.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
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

// Keys drawn as a picture of their own; any other key is written on the blank cap.
struct KeyPicture {
    engine::KeyCode key;
    const char* file;
};
constexpr KeyPicture kKeyPictures[] = {
    {engine::KeyCode::Space, "key_space"}, {engine::KeyCode::Escape, "key_esc"},
    {engine::KeyCode::X, "key_x"},         {engine::KeyCode::C, "key_c"},
    {engine::KeyCode::P, "key_p"},         {engine::KeyCode::Q, "key_q"},
};
constexpr const char* kBlankCap = "key_blank";
constexpr const char* kArrows = "key_arrows";
constexpr const char* kLabelFont = "Fonts/KeyCap SDF";
// The words' room on the cap's face and their size, as shares of the picture (the halo and the
// rim take the rest).
constexpr float kFaceWidth = 0.62f;
constexpr float kLabelHeight = 0.55f;
// The cap's words in the colour of the pictures' strokes.
constexpr engine::Color kLabelColour{0.957f, 0.973f, 0.984f, 1};

// "Move" is read from the four directions of the two axis actions, in the order W A S D sit in.
struct Direction {
    const char* axis;
    bool negative;
    engine::KeyCode arrow;
};
constexpr std::array<Direction, 4> kMoveDirections{{{"Vertical", false, engine::KeyCode::UpArrow},
                                                    {"Horizontal", true, engine::KeyCode::LeftArrow},
                                                    {"Vertical", true, engine::KeyCode::DownArrow},
                                                    {"Horizontal", false, engine::KeyCode::RightArrow}}};

const IconNames* iconsOf(const std::string& action) {
    for (const IconNames& n : kIcons)
        if (action == n.action) return &n;
    return nullptr;
}

engine::KeyCode firstKey(std::string_view action, bool negative) {
    engine::gamepad::Binding b = engine::gamepad::binding(action, negative);
    for (engine::KeyCode k : b.keys)
        if (k != engine::KeyCode::None) return k;
    return engine::KeyCode::None;
}

bool moveIsArrows() {
    return std::all_of(kMoveDirections.begin(), kMoveDirections.end(),
                       [](const Direction& d) { return firstKey(d.axis, d.negative) == d.arrow; });
}

// The picture of the key an action is bound to now; null for the blank cap, the default picture
// for an action without keys (nothing better to show).
const char* keyPicture(const IconNames& n) {
    const std::string action = n.action;
    if (action == "Move") return moveIsArrows() ? kArrows : nullptr;
    const engine::KeyCode key = firstKey(action, false);
    if (key == engine::KeyCode::None) return n.key;
    for (const KeyPicture& p : kKeyPictures)
        if (p.key == key) return p.file;
    return nullptr;
}

}  // namespace

ButtonIcon::Device ButtonIcon::currentDevice() {
    if (const engine::gamepad::Player* p = engine::gamepad::player(0))
        if (const engine::gamepad::Controller* c = p->GetLastActiveController())
            return c->type == engine::gamepad::ControllerType::Joystick ? Device::Controller
                                                                        : Device::Keyboard;
    return engine::input::controllerCount() > 0 ? Device::Controller : Device::Keyboard;
}

std::string ButtonIcon::spritePath(const std::string& a, Device device) {
    const IconNames* n = iconsOf(a);
    if (!n) return {};
    const char* file = nullptr;
    if (device == Device::Keyboard) {
        file = keyPicture(*n);
        if (!file) file = kBlankCap;
    } else {
        file = PadloomTest::mUsePadloom ? n->pad : n->rawPad;
    }
    return std::string("sprites/icons/") + file + ".svg";
}

std::string ButtonIcon::keyLabel(engine::KeyCode k) {
    std::string name = engine::keyName(k);
    if (name.ends_with("Arrow")) return name.substr(0, name.size() - 5);
    if (name == "Return") return "Enter";
    if (name == "Escape") return "Esc";
    if (name == "KeypadEnter") return "Num Enter";
    if (name.starts_with("Alpha")) return name.substr(5);
    return name;
}

std::string ButtonIcon::keyText(const std::string& a) {
    if (!iconsOf(a)) return {};
    if (a != "Move") {
        const engine::KeyCode key = firstKey(a, false);
        return key == engine::KeyCode::None ? std::string() : keyLabel(key);
    }
    std::array<std::string, 4> labels;
    bool single = true;
    for (size_t i = 0; i < kMoveDirections.size(); ++i) {
        const engine::KeyCode key = firstKey(kMoveDirections[i].axis, kMoveDirections[i].negative);
        labels[i] = key == engine::KeyCode::None ? "-" : keyLabel(key);
        single = single && labels[i].size() == 1;
    }
    // "WASD" reads as one word; longer names need the gaps.
    std::string out;
    for (const std::string& l : labels) out += (out.empty() || single ? "" : " ") + l;
    return out;
}

bool ButtonIcon::needsLabel(const std::string& a) {
    const IconNames* n = iconsOf(a);
    return n && !keyPicture(*n);
}

engine::ui::Text* ButtonIcon::label() const {
    engine::ui::Text* t = label_.get();
    return t && !t->text.empty() ? t : nullptr;
}

void ButtonIcon::Start() { show(currentDevice()); }

void ButtonIcon::Update() {
    Device d = currentDevice();
    // A rebinding in the options takes effect on every cap at once.
    if (!shown_ || d != device_ || (d == Device::Keyboard && keyText(action) != keys_)) show(d);
}

void ButtonIcon::LateUpdate() { placeLabel(); }

void ButtonIcon::setAction(const std::string& name) {
    if (name == action && shown_) return;
    action = name;
    show(currentDevice());
}

void ButtonIcon::show(Device device) {
    shown_ = true;
    device_ = device;
    keys_ = device == Device::Keyboard ? keyText(action) : std::string();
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
    const bool written = device == Device::Keyboard && needsLabel(action);
    engine::ui::Text* text = label_.get();
    if (!text && written) {
        // Made only when first needed, so the scenes' language passes never see it.
        engine::Object* o = engine::Object::create("KeyLabel", gameObject().scene(), &transform());
        auto& rect = o->AddComponent<engine::ui::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        rect.apply();
        text = &o->AddComponent<engine::ui::Text>();
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
        text->raycastTarget = false;
        text->setFont(kLabelFont);
        label_ = text;
    }
    if (text) text->text = written ? keys_ : std::string();
    placeLabel();
}

// The words sit on the cap's face, as large as the face lets them, and fade with the picture.
void ButtonIcon::placeLabel() {
    engine::ui::Text* text = label_.get();
    if (!text || text->text.empty()) return;
    auto* image = GetComponent<engine::ui::Image>();
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!image || !rect) return;
    const engine::Rect r = rect->rect();
    const float height = std::min(r.width, r.height);
    if (height <= 0) return;
    engine::Color c = kLabelColour;
    c.a = image->color.a;
    text->color = c;
    if (text->text == fittedText_ && height == fittedHeight_) return;
    fittedText_ = text->text;
    fittedHeight_ = height;
    const int size = std::max(1, static_cast<int>(height * kLabelHeight));
    text->fontSize = size;
    const float width = text->preferredSize().x;
    const float room = r.width * kFaceWidth;
    if (width > room) text->fontSize = std::max(1, static_cast<int>(static_cast<float>(size) * room / width));
}
