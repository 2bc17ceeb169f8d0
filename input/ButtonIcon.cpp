#include "input/ButtonIcon.hpp"

#include <algorithm>
#include <array>
#include <vector>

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
constexpr const char* kBlankArrows = "key_arrows_blank";
constexpr const char* kLabelFont = "Fonts/KeyCap SDF";

// Where a cap's words go, as shares of the picture (x right, y up), with the words' size as a share
// of that place's height and the width they may take: the one big cap's face (the halo and the rim
// take the rest), or the four small caps of the direction cluster as key_arrows draws them.
struct Face {
    engine::Vec2 min, max;
    float height, width;
};
constexpr float px(float v) { return v / 128; }
constexpr Face kBigCap{{0, 0}, {1, 1}, 0.55f, 0.7f};
constexpr std::array<Face, 4> kSmallCaps{{
    {{px(47), 1 - px(56)}, {px(81), 1 - px(22)}, 0.72f, 0.82f},   // up
    {{px(9), 1 - px(96)}, {px(43), 1 - px(62)}, 0.72f, 0.82f},    // left
    {{px(47), 1 - px(96)}, {px(81), 1 - px(62)}, 0.72f, 0.82f},   // down
    {{px(85), 1 - px(96)}, {px(119), 1 - px(62)}, 0.72f, 0.82f},  // right
}};
// The cap's words in the colour of the pictures' strokes.
constexpr engine::Color kLabelColour{0.957f, 0.973f, 0.984f, 1};

// "Move" is read from the four directions of the two axis actions, in the order W A S D sit in.
struct Direction {
    const char* axis;
    bool negative;
    engine::KeyCode arrow;
    const char* symbol;
};
constexpr std::array<Direction, 4> kMoveDirections{{{"Vertical", false, engine::KeyCode::UpArrow, "↑"},
                                                    {"Horizontal", true, engine::KeyCode::LeftArrow, "←"},
                                                    {"Vertical", true, engine::KeyCode::DownArrow, "↓"},
                                                    {"Horizontal", false, engine::KeyCode::RightArrow, "→"}}};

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
        if (!file) file = a == "Move" ? kBlankArrows : kBlankCap;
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
        const Direction& d = kMoveDirections[i];
        const engine::KeyCode key = firstKey(d.axis, d.negative);
        // An arrow key keeps its arrow, so four keys still fit on one small cap.
        labels[i] = key == engine::KeyCode::None ? "-" : key == d.arrow ? d.symbol : keyLabel(key);
        single = single && (labels[i].size() == 1 || key == d.arrow);
    }
    // "WASD" reads as one word; longer names need the gaps.
    std::string out;
    for (const std::string& l : labels) out += (out.empty() || single ? "" : " ") + l;
    return out;
}

std::vector<std::string> ButtonIcon::capWords(const std::string& a) {
    if (!needsLabel(a)) return {};
    if (a != "Move") return {keyText(a)};
    std::vector<std::string> words;
    for (const Direction& d : kMoveDirections) {
        const engine::KeyCode key = firstKey(d.axis, d.negative);
        words.push_back(key == engine::KeyCode::None ? "" : key == d.arrow ? d.symbol : keyLabel(key));
    }
    return words;
}

bool ButtonIcon::needsLabel(const std::string& a) {
    const IconNames* n = iconsOf(a);
    return n && !keyPicture(*n);
}

engine::ui::Text* ButtonIcon::label() const {
    engine::ui::Text* t = labels_.empty() ? nullptr : labels_.front().get();
    return t && !t->text.empty() ? t : nullptr;
}

std::vector<std::string> ButtonIcon::labelTexts() const {
    std::vector<std::string> out;
    for (const auto& h : labels_)
        if (engine::ui::Text* t = h.get(); t && !t->text.empty()) out.push_back(t->text);
    return out;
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
    const std::vector<std::string> words =
        device == Device::Keyboard ? capWords(action) : std::vector<std::string>{};
    const bool cluster = words.size() > 1;
    for (size_t i = labels_.size(); i < words.size(); ++i) {
        // Made only when first needed, so the scenes' language passes never see them.
        engine::Object* o = engine::Object::create("KeyLabel", gameObject().scene(), &transform());
        o->AddComponent<engine::ui::RectTransform>();
        auto& text = o->AddComponent<engine::ui::Text>();
        text.alignment = engine::TextAnchor::MiddleCenter;
        text.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
        text.raycastTarget = false;
        text.setFont(kLabelFont);
        labels_.emplace_back(&text);
    }
    fitted_.assign(labels_.size(), std::string());
    for (size_t i = 0; i < labels_.size(); ++i) {
        engine::ui::Text* text = labels_[i].get();
        if (!text) continue;
        const Face& face = cluster && i < kSmallCaps.size() ? kSmallCaps[i] : kBigCap;
        if (auto* rect = text->GetComponent<engine::ui::RectTransform>()) {
            rect->anchorMin = face.min;
            rect->anchorMax = face.max;
            rect->sizeDelta = {0, 0};
            rect->anchoredPosition = {0, 0};
            rect->apply();
        }
        text->text = i < words.size() ? words[i] : std::string();
    }
    placeLabel();
}

// The words sit on their cap, as large as it lets them, and fade with the picture.
void ButtonIcon::placeLabel() {
    auto* image = GetComponent<engine::ui::Image>();
    if (!image) return;
    const bool cluster = labels_.size() > 1 && action == "Move";
    for (size_t i = 0; i < labels_.size(); ++i) {
        engine::ui::Text* text = labels_[i].get();
        if (!text || text->text.empty()) continue;
        engine::Color c = kLabelColour;
        c.a = image->color.a;
        text->color = c;
        auto* rect = text->GetComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        const engine::Rect r = rect->rect();
        if (r.height <= 0 || r.width <= 0) continue;
        // Refitted only when the words or the cap's size changed.
        const std::string key = text->text + "@" + std::to_string(r.width) + "x" + std::to_string(r.height);
        if (i < fitted_.size() && fitted_[i] == key) continue;
        if (i < fitted_.size()) fitted_[i] = key;
        const Face& face = cluster && i < kSmallCaps.size() ? kSmallCaps[i] : kBigCap;
        const int size = std::max(1, static_cast<int>(r.height * face.height));
        text->fontSize = size;
        const float width = text->preferredSize().x;
        const float room = r.width * face.width;
        if (width > room)
            text->fontSize = std::max(1, static_cast<int>(static_cast<float>(size) * room / width));
    }
}
