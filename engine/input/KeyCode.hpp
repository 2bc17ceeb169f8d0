#pragma once
// Key codes: keyboard keys, mouse buttons and game-controller buttons share one
// numbering so that game code asks "went down?" the same way for all of them.
// Names follow the engine spelling ("UpArrow", "Alpha1", "Joystick1Button0")
// and are looked up ignoring case.

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Controllers have numbers 1..kMaxControllers ("Joystick1" .. "Joystick4").
inline constexpr int kMaxControllers = 4;
/// Buttons per controller that have key codes ("Joystick1Button0" .. "Joystick1Button19").
inline constexpr int kJoystickButtons = 20;

enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Exclaim = 33,
    DoubleQuote = 34,
    Hash = 35,
    Dollar = 36,
    Percent = 37,
    Ampersand = 38,
    Quote = 39,
    LeftParen = 40,
    RightParen = 41,
    Asterisk = 42,
    Plus = 43,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Colon = 58,
    Semicolon = 59,
    Less = 60,
    Equals = 61,
    Greater = 62,
    Question = 63,
    At = 64,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    Caret = 94,
    Underscore = 95,
    BackQuote = 96,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod = 266,
    KeypadDivide,
    KeypadMultiply,
    KeypadMinus,
    KeypadPlus,
    KeypadEnter,
    KeypadEquals,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    Numlock = 300,
    CapsLock,
    ScrollLock,
    RightShift,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    RightCommand,
    LeftCommand,
    Help = 315,
    Print,
    SysReq,
    Menu,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,
    Mouse5,
    Mouse6,
    /// Button K of any controller: JoystickButton0 + K.
    JoystickButton0 = 400,
    /// Button K of controller N (1..4): Joystick1Button0 + (N - 1) * 20 + K.
    Joystick1Button0 = 420,
    Joystick4Button19 = 499,
};

inline constexpr int kKeyCodeCount = 500;

/// The key's engine name ("UpArrow"); empty for a code without a name.
std::string keyName(KeyCode code);
/// The key of a name, ignoring case ("uparrow", "JOYSTICK2BUTTON5"); none for an unknown name.
/// A few aliases are accepted as well ("Enter" = Return, "Up" = UpArrow, "0" = Alpha0).
std::optional<KeyCode> keyCodeFromName(std::string_view name);

/// Button k (0..19) of controller n (1..4), or of any controller when n is 0; None out of range.
KeyCode joystickButton(int controller, int button);
/// For a controller button code: its controller number (0 for "any") and button index; false otherwise.
bool decodeJoystickButton(KeyCode code, int& controller, int& button);

/// The key code of an SDL keyboard key; None for keys the engine does not name.
KeyCode keyCodeFromSdl(SDL_Keycode key);
/// The engine's index of an SDL game-controller button: A=0, B=1, X=2, Y=3, LB=4, RB=5, Back=6,
/// Start=7, LeftStick=8, RightStick=9, Guide=10, DpadUp=11, DpadDown=12, DpadLeft=13,
/// DpadRight=14, Misc1=15, Paddle1..4=16..19; -1 for buttons without an index (touchpad).
int joystickButtonIndex(SDL_GameControllerButton button);

}  // namespace engine
