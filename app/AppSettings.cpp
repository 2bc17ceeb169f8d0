/*
 * Moves the player's settings between their store, the running platform and the window.
 * loadSettings comes before the platform starts, applySettings after it, and rememberWindow just
 * before it stops. What the command line chose for one run is kept out of the values that are
 * saved.
 */
#include "app/AppSettings.hpp"

#include <SDL.h>

#include <array>
#include <utility>

#include "app/App.hpp"
#include "core/GameSettings.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Device.hpp"
#include "engine/render/Renderer.hpp"

namespace app {
namespace {

using engine::SystemLanguage;

// The shipped languages; the first code of each is the one --help names.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 7> kCodes{{
    {"en", SystemLanguage::English},
    {"zh-CN", SystemLanguage::ChineseSimplified},
    {"zh-TW", SystemLanguage::ChineseTraditional},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"zh-Hans", SystemLanguage::ChineseSimplified},
    {"zh-Hant", SystemLanguage::ChineseTraditional},
}};

}  // namespace

std::optional<SystemLanguage> languageFromCode(std::string_view code) {
    for (const auto& [c, lang] : kCodes)
        if (c == code) return lang;
    return std::nullopt;
}

std::string languageCodes() { return "en, zh-CN, zh-TW, ja, ko"; }

void loadSettings(const Options& o) {
    if (o.resetSettings) {
        GameSettings::resetToDefaults();
        engine::log::info("Settings: back to their defaults");
    } else {
        GameSettings::load();
    }
    // Cleared first so that a language from an earlier run in this process does not carry over.
    GameSettings::languageChoice.reset();
    if (auto lang = languageFromCode(o.language)) {
        GameSettings::languageChoice = *lang;
        // A first save made this run takes the language too.
        engine::device::setSystemLanguage(*lang);
    }
}

void applySettings(const Options& o) {
    // A copy, so the one-run choices below do not reach the settings that rememberWindow may save.
    GameSettings s = GameSettings::current();
    if (o.windowed) s.fullscreen = false;
    if (o.fullscreen) s.fullscreen = true;
    s.apply();
}

void rememberWindow(const Options& o) {
    engine::Renderer& r = engine::Renderer::get();
    SDL_Window* w = r.sdlWindow();
    if (!w) return;
    GameSettings& s = GameSettings::current();
    bool changed = false;
    // With either flag the mode was not the player's choice and is not kept.
    if (!o.windowed && !o.fullscreen && r.isFullscreen() != s.fullscreen) {
        s.fullscreen = r.isFullscreen();
        changed = true;
    }
    if (!r.isFullscreen()) {
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        // Tiny windows are not remembered: 300 by 400 is ignored. A fullscreen size is never
        // measured, so the last windowed size survives.
        if (width >= 320 && height >= 200 && (width != s.windowWidth || height != s.windowHeight)) {
            s.windowWidth = width;
            s.windowHeight = height;
            changed = true;
        }
    }
    if (changed) GameSettings::save();
}

}  // namespace app
