/*
 * Translates between the engine's key codes, their names and SDL's keyboard and controller button
 * values. One table of names, built on first use and constant afterwards, serves both directions:
 * code to name by array index, name to code by a hash map with lower-case keys. The SDL keyboard
 * translation also consults that table, to decide whether an ASCII value is a key the engine
 * knows. Controller buttons take two steps: an SDL button becomes an index 0..19, and arithmetic
 * on controller number and index gives the code. That arithmetic depends on the numeric layout of
 * the KeyCode enum, so renumbering the enum affects the code here too.
 */
#include "engine/input/KeyCode.hpp"

#include <array>
#include <cctype>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Folds byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char can hold for non-ASCII bytes.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The two directions are not mirror images: a code has at most one name here, while several
// spellings may lead to the same code.
struct Names {
    // Indexed by the code's number. Gaps in the enum, such as 65..90, stay empty strings, which is
    // how keyName reports a code without a name.
    std::array<std::string, kKeyCodeCount> byCode;
    std::unordered_map<std::string, KeyCode> byLowerName;

    // The lower-case key must be made before the name is moved into the array. emplace keeps an
    // existing entry, so if two names differ only in case, the first one added wins the lookup.
    // The code indexes the array unchecked and must be below kKeyCodeCount.
    void add(KeyCode code, std::string name) {
        byLowerName.emplace(lower(name), code);
        byCode[static_cast<size_t>(code)] = std::move(name);
    }
    // Touches only the lookup map, so keyName goes on returning the main name: "Esc" finds Escape,
    // but Escape is still reported as "Escape". An alias equal to a name already present has no
    // effect.
    void alias(std::string_view name, KeyCode code) { byLowerName.emplace(lower(name), code); }

    // Runs while the static in names() is being initialised, so nothing called from here may use
    // names(), keyName or keyCodeFromName; re-entering that initialisation is undefined.
    // joystickButton is fine because it only does arithmetic.
    Names() {
        using K = KeyCode;
        // Holds the names that follow no pattern; letters, digits, function keys, mouse and
        // controller buttons are generated by the loops below, which need their enum values to be
        // consecutive.
        const std::vector<std::pair<K, const char*>> fixed = {
            {K::Backspace, "Backspace"},
            {K::Tab, "Tab"},
            {K::Clear, "Clear"},
            {K::Return, "Return"},
            {K::Pause, "Pause"},
            {K::Escape, "Escape"},
            {K::Space, "Space"},
            {K::Exclaim, "Exclaim"},
            {K::DoubleQuote, "DoubleQuote"},
            {K::Hash, "Hash"},
            {K::Dollar, "Dollar"},
            {K::Percent, "Percent"},
            {K::Ampersand, "Ampersand"},
            {K::Quote, "Quote"},
            {K::LeftParen, "LeftParen"},
            {K::RightParen, "RightParen"},
            {K::Asterisk, "Asterisk"},
            {K::Plus, "Plus"},
            {K::Comma, "Comma"},
            {K::Minus, "Minus"},
            {K::Period, "Period"},
            {K::Slash, "Slash"},
            {K::Colon, "Colon"},
            {K::Semicolon, "Semicolon"},
            {K::Less, "Less"},
            {K::Equals, "Equals"},
            {K::Greater, "Greater"},
            {K::Question, "Question"},
            {K::At, "At"},
            {K::LeftBracket, "LeftBracket"},
            {K::Backslash, "Backslash"},
            {K::RightBracket, "RightBracket"},
            {K::Caret, "Caret"},
            {K::Underscore, "Underscore"},
            {K::BackQuote, "BackQuote"},
            {K::Delete, "Delete"},
            {K::KeypadPeriod, "KeypadPeriod"},
            {K::KeypadDivide, "KeypadDivide"},
            {K::KeypadMultiply, "KeypadMultiply"},
            {K::KeypadMinus, "KeypadMinus"},
            {K::KeypadPlus, "KeypadPlus"},
            {K::KeypadEnter, "KeypadEnter"},
            {K::KeypadEquals, "KeypadEquals"},
            {K::UpArrow, "UpArrow"},
            {K::DownArrow, "DownArrow"},
            {K::RightArrow, "RightArrow"},
            {K::LeftArrow, "LeftArrow"},
            {K::Insert, "Insert"},
            {K::Home, "Home"},
            {K::End, "End"},
            {K::PageUp, "PageUp"},
            {K::PageDown, "PageDown"},
            {K::Numlock, "Numlock"},
            {K::CapsLock, "CapsLock"},
            {K::ScrollLock, "ScrollLock"},
            {K::RightShift, "RightShift"},
            {K::LeftShift, "LeftShift"},
            {K::RightControl, "RightControl"},
            {K::LeftControl, "LeftControl"},
            {K::RightAlt, "RightAlt"},
            {K::LeftAlt, "LeftAlt"},
            {K::RightCommand, "RightCommand"},
            {K::LeftCommand, "LeftCommand"},
            {K::Help, "Help"},
            {K::Print, "Print"},
            {K::SysReq, "SysReq"},
            {K::Menu, "Menu"},
        };
        for (const auto& [code, name] : fixed) add(code, name);
        for (int i = 0; i < 10; ++i) {
            add(static_cast<K>(static_cast<int>(K::Alpha0) + i), "Alpha" + std::to_string(i));
            add(static_cast<K>(static_cast<int>(K::Keypad0) + i), "Keypad" + std::to_string(i));
            // A bare digit means the top-row key, not the keypad: "3" gives Alpha3 (48 + 3 = 51),
            // while Keypad3 needs its full name.
            alias(std::to_string(i), static_cast<K>(static_cast<int>(K::Alpha0) + i));
        }
        for (int i = 0; i < 26; ++i)
            add(static_cast<K>(static_cast<int>(K::A) + i), std::string(1, static_cast<char>('A' + i)));
        // Names count from 1 but offsets from 0: i = 14 gives 282 + 14 = 296, named "F15".
        for (int i = 0; i < 15; ++i)
            add(static_cast<K>(static_cast<int>(K::F1) + i), "F" + std::to_string(i + 1));
        for (int i = 0; i < 7; ++i)
            add(static_cast<K>(static_cast<int>(K::Mouse0) + i), "Mouse" + std::to_string(i));
        // Fills codes 400..499 without a gap: 20 buttons for "any controller" and 20 for each of
        // the four numbered ones.
        for (int k = 0; k < kJoystickButtons; ++k) {
            add(joystickButton(0, k), "JoystickButton" + std::to_string(k));
            for (int n = 1; n <= kMaxControllers; ++n)
                add(joystickButton(n, k), "Joystick" + std::to_string(n) + "Button" + std::to_string(k));
        }
        alias("Enter", K::Return);
        alias("Esc", K::Escape);
        alias("Up", K::UpArrow);
        alias("Down", K::DownArrow);
        alias("Left", K::LeftArrow);
        alias("Right", K::RightArrow);
    }
};

// A function-local static is built at the first call, so lookups work even from another file's
// static initialisers, and C++ guarantees that concurrent first calls build it once.
const Names& names() {
    static const Names n;
    return n;
}

}  // namespace

// None and numbers outside the table are turned away before indexing, so a code cast from an
// arbitrary integer gives an empty string.
std::string keyName(KeyCode code) {
    auto i = static_cast<int>(code);
    if (i <= 0 || i >= kKeyCodeCount) return {};
    return names().byCode[static_cast<size_t>(i)];
}

// "None" is not in the table, so it yields nullopt like an unknown or empty name, and a caller
// never receives KeyCode::None from here.
std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    const auto& map = names().byLowerName;
    auto it = map.find(lower(name));
    if (it == map.end()) return std::nullopt;
    return it->second;
}

// Controller 2, button 5 gives 420 + 1 * 20 + 5 = 445; the highest result, controller 4 with
// button 19, is 499, the last slot of arrays sized by kKeyCodeCount. A button of -1, as
// joystickButtonIndex returns for unmapped buttons, ends as None.
KeyCode joystickButton(int controller, int button) {
    if (button < 0 || button >= kJoystickButtons || controller < 0 || controller > kMaxControllers)
        return KeyCode::None;
    if (controller == 0) return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button);
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Joystick1Button0) +
                                (controller - 1) * kJoystickButtons + button);
}

// Inverse of joystickButton. It works with one division because the "any controller" block sits
// directly before controller 1's: 445 - 400 = 45, and 45 / 20 = 2 with remainder 5. When it
// returns false, both outputs are left untouched.
bool decodeJoystickButton(KeyCode code, int& controller, int& button) {
    int i = static_cast<int>(code);
    int base = static_cast<int>(KeyCode::JoystickButton0);
    if (i < base || i > static_cast<int>(KeyCode::Joystick4Button19)) return false;
    int offset = i - base;
    controller = offset / kJoystickButtons;
    button = offset % kJoystickButtons;
    return true;
}

// The name test keeps values that are no enumerator from being cast to a KeyCode: 97 ('a') becomes
// K::A, but 123 ('{') has no name, falls through to the switch and ends as None.
KeyCode keyCodeFromSdl(SDL_Keycode key) {
    using K = KeyCode;
    // Printable keys share their ASCII value with SDL's keycodes (letters lower case).
    if ((key >= 8 && key <= 127) && !keyName(static_cast<K>(key)).empty()) return static_cast<K>(key);
    // SDL builds these keycodes from the scancode with a high bit set, so they lie far outside the
    // ASCII range and need to be matched one by one.
    switch (key) {
        case SDLK_KP_0:
            return K::Keypad0;
        case SDLK_KP_1:
            return K::Keypad1;
        case SDLK_KP_2:
            return K::Keypad2;
        case SDLK_KP_3:
            return K::Keypad3;
        case SDLK_KP_4:
            return K::Keypad4;
        case SDLK_KP_5:
            return K::Keypad5;
        case SDLK_KP_6:
            return K::Keypad6;
        case SDLK_KP_7:
            return K::Keypad7;
        case SDLK_KP_8:
            return K::Keypad8;
        case SDLK_KP_9:
            return K::Keypad9;
        case SDLK_KP_PERIOD:
            return K::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return K::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return K::KeypadMultiply;
        case SDLK_KP_MINUS:
            return K::KeypadMinus;
        case SDLK_KP_PLUS:
            return K::KeypadPlus;
        case SDLK_KP_ENTER:
            return K::KeypadEnter;
        case SDLK_KP_EQUALS:
            return K::KeypadEquals;
        case SDLK_UP:
            return K::UpArrow;
        case SDLK_DOWN:
            return K::DownArrow;
        case SDLK_RIGHT:
            return K::RightArrow;
        case SDLK_LEFT:
            return K::LeftArrow;
        case SDLK_INSERT:
            return K::Insert;
        case SDLK_HOME:
            return K::Home;
        case SDLK_END:
            return K::End;
        case SDLK_PAGEUP:
            return K::PageUp;
        case SDLK_PAGEDOWN:
            return K::PageDown;
        case SDLK_F1:
            return K::F1;
        case SDLK_F2:
            return K::F2;
        case SDLK_F3:
            return K::F3;
        case SDLK_F4:
            return K::F4;
        case SDLK_F5:
            return K::F5;
        case SDLK_F6:
            return K::F6;
        case SDLK_F7:
            return K::F7;
        case SDLK_F8:
            return K::F8;
        case SDLK_F9:
            return K::F9;
        case SDLK_F10:
            return K::F10;
        case SDLK_F11:
            return K::F11;
        case SDLK_F12:
            return K::F12;
        case SDLK_F13:
            return K::F13;
        case SDLK_F14:
            return K::F14;
        case SDLK_F15:
            return K::F15;
        case SDLK_NUMLOCKCLEAR:
            return K::Numlock;
        case SDLK_CAPSLOCK:
            return K::CapsLock;
        case SDLK_SCROLLLOCK:
            return K::ScrollLock;
        case SDLK_RSHIFT:
            return K::RightShift;
        case SDLK_LSHIFT:
            return K::LeftShift;
        case SDLK_RCTRL:
            return K::RightControl;
        case SDLK_LCTRL:
            return K::LeftControl;
        case SDLK_RALT:
            return K::RightAlt;
        case SDLK_LALT:
            return K::LeftAlt;
        case SDLK_RGUI:
            return K::RightCommand;
        case SDLK_LGUI:
            return K::LeftCommand;
        case SDLK_HELP:
            return K::Help;
        case SDLK_PRINTSCREEN:
            return K::Print;
        case SDLK_SYSREQ:
            return K::SysReq;
        case SDLK_MENU:
            return K::Menu;
        // Pause has the value 19 in the engine, inside the range tested above, but SDL's pause key
        // is scancode-based and reaches its code only through this case.
        case SDLK_PAUSE:
            return K::Pause;
        default:
            return K::None;
    }
}

// SDL numbers its buttons differently (its left shoulder is 9, here 4), so the value can't simply
// be cast. The indices feed joystickButton and must stay below kJoystickButtons; they are also the
// K in names such as "Joystick1ButtonK", so changing one changes which physical button a name
// refers to.
int joystickButtonIndex(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return 10;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 13;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 14;
        case SDL_CONTROLLER_BUTTON_MISC1:
            return 15;
        case SDL_CONTROLLER_BUTTON_PADDLE1:
            return 16;
        case SDL_CONTROLLER_BUTTON_PADDLE2:
            return 17;
        case SDL_CONTROLLER_BUTTON_PADDLE3:
            return 18;
        case SDL_CONTROLLER_BUTTON_PADDLE4:
            return 19;
        // Listed by name instead of under a default, so that a compiler's switch warnings can
        // point out an enumerator that has no case.
        case SDL_CONTROLLER_BUTTON_TOUCHPAD:
        case SDL_CONTROLLER_BUTTON_INVALID:
        case SDL_CONTROLLER_BUTTON_MAX:
            return -1;
    }
    // Reached for a value outside the listed enumerators, for example a number cast to the SDL
    // type.
    return -1;
}

}  // namespace engine
