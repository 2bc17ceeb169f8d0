/*
 * Update rebuilds the line on each call through shownText and keyName, from the current device and
 * binding, and writes it to the sibling Text only when it differs.
 */
#include "input/KeyText.hpp"

#include "core/Const.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/ui/Text.hpp"
#include "input/ButtonIcon.hpp"

namespace {

// Without a textLookup hook the key itself is shown.
std::string translated(const std::string& key) { return Const::textLookup ? Const::textLookup(key) : key; }

bool isArrow(engine::KeyCode k) {
    return k == engine::KeyCode::UpArrow || k == engine::KeyCode::DownArrow ||
           k == engine::KeyCode::LeftArrow || k == engine::KeyCode::RightArrow;
}

}  // namespace

std::string KeyText::keyName(const std::string& binding, const std::string& word, bool keyboard) {
    if (!keyboard) return translated(word);
    std::string action = binding;
    const bool negative = action.ends_with("-");
    // "Vertical-" becomes the action "Vertical" with its negative side; "Submit" has no sign and
    // stays whole.
    if (negative || action.ends_with("+")) action.pop_back();
    for (engine::KeyCode k : engine::gamepad::binding(action, negative).keys) {
        // Empty binding slots are skipped; the first set key decides the name.
        if (k == engine::KeyCode::None) continue;
        // The arrow key is what the word has always meant; any other key is named as its cap is.
        return isArrow(k) ? translated(word) : ButtonIcon::keyLabel(k);
    }
    return translated(word);
}

std::string KeyText::shownText(bool keyboard) const {
    std::string out = translated(line);
    // Only the first "{0}" is replaced, and a line without one is shown as it is.
    if (size_t at = out.find("{0}"); at != std::string::npos)
        out.replace(at, 3, keyName(binding, word, keyboard));
    return out;
}

void KeyText::Update() {
    auto* text = GetComponent<engine::ui::Text>();
    if (!text || line.empty()) return;
    const bool keyboard = ButtonIcon::currentDevice() == ButtonIcon::Device::Keyboard;
    std::string shown = shownText(keyboard);
    if (text->text != shown) text->text = std::move(shown);
}
