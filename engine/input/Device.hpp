#pragma once
// The device the game runs on: screen size and density, the system language,
// keeping the screen awake and opening web addresses in the system browser.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SystemLanguage.hpp"

namespace engine::device {

/// Frame size in pixels, the same the UI canvases scale to (headless: 1920×1080 unless set).
int screenWidth();
int screenHeight();
/// Screen density in dots per inch; the display's when SDL knows it, else 220 (also headless).
float dpi();
/// Fix the values (tests, headless runs); the size is the UI's screen size override.
void setScreenSize(int width, int height);
void setDpi(float dotsPerInch);

/// The language of the user's first preferred locale (SDL), else of LC_ALL / LC_MESSAGES / LANG;
/// Unknown when none names a language the engine knows.
SystemLanguage systemLanguage();
/// One locale's language: "zh_CN", "zh-Hant-TW", "en_GB.UTF-8", "pt" ...
SystemLanguage languageFromLocale(std::string_view locale);
/// Overrides systemLanguage (tests, or a command-line choice); Unknown clears the override.
void setSystemLanguage(SystemLanguage language);

/// Keeps the screen from dimming or locking while true.
void setKeepAwake(bool keepAwake);
bool keepAwake();

/// Starts a program with these arguments (argv[0] is the program, looked up in PATH); false if it
/// could not be started.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
/// Replaces how openURL starts the browser; an empty launcher restores the default (xdg-open).
void setLauncher(Launcher launcher);
/// Whether openURL would hand this address on: http and https addresses only, without spaces
/// or control characters.
bool isOpenableURL(std::string_view url);
/// Opens an http or https address in the system browser ("xdg-open URL", no shell); anything else
/// is refused with a log line. False when refused or the launcher failed.
bool openURL(const std::string& url);

}  // namespace engine::device
