/*
 * Starts and stops SDL, the mixer and the renderer, and serves the frame loop with events, pacing
 * and elapsed time. startPlatform brings them up in that order, then hooks up the event handler
 * and any input timeline; stopPlatform takes them down with SDL last. The file-level variables
 * carry the state between these calls.
 */
#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "app/App.hpp"
#include "core/GameSettings.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Files.hpp"
#include "engine/input/Timeline.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Ui.hpp"

namespace app {
namespace {

// True from a successful SDL_Init until stopPlatform, which therefore does nothing when SDL never
// started or on a second call.
bool gSdl = false;
int gUiEvents = 0;
std::chrono::steady_clock::time_point gLast;

}  // namespace

bool startPlatform(const Options& options, bool headless) {
    if (headless) {
        // SDL picks its drivers when a subsystem starts, so the hints have to come before
        // SDL_Init.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    Uint32 systems = SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
    if (!headless) systems |= SDL_INIT_VIDEO | SDL_INIT_AUDIO;
    if (SDL_Init(systems) != 0) {
        engine::log::error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    gSdl = true;
    engine::audio::startMixer(headless || options.noAudio);

    // Headless runs draw into memory only when someone looks at the frames.
    engine::RendererConfig config;
    config.backend = !headless ? engine::RenderBackend::Window
                               : (options.screenshotDir.empty() ? engine::RenderBackend::Null
                                                                : engine::RenderBackend::Software);
    const GameSettings& settings = GameSettings::current();
    // The fullscreen option beats the windowed option, and either one beats the saved setting.
    config.fullscreen = options.fullscreen || (!options.windowed && settings.fullscreen);
    config.vsync = settings.vsync;
    // Headless runs keep the renderer's default size, so a player's saved window size does not
    // change their pictures.
    if (!headless) {
        config.width = settings.windowWidth;
        config.height = settings.windowHeight;
    }
    engine::Renderer& renderer = engine::Renderer::get();
    if (!renderer.init(config)) {
        engine::log::error("The renderer could not start");
        return false;
    }
    if (!options.screenshotDir.empty()) {
        if (!engine::Paths::ensure(options.screenshotDir)) return false;
        renderer.setScreenshots(options.screenshotDir, options.every);
    }
    renderer.setScreenshotFolder(engine::Paths::persistentDataPath());
    // Nothing returns early here: quit and focus events reach the UI as well.
    gUiEvents = engine::Engine::addEventHandler([](const SDL_Event& e) {
        if (e.type == SDL_QUIT) engine::Engine::requestQuit(0);
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
            GameSettings::windowFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        engine::ui::handleEvent(e);
    });
    // Starts the clock after the window is up, so the first frame's time leaves out opening it.
    gLast = std::chrono::steady_clock::now();
    if (!options.inputFile.empty()) {
        std::string error;
        if (!engine::input::playTimelineFile(options.inputFile, error)) {
            std::fprintf(stderr, "riverbloom: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

void stopPlatform() {
    if (gSdl) {
        engine::Engine::removeEventHandler(gUiEvents);
        engine::Renderer::get().shutdown();
        engine::audio::shutdownMixer();
        SDL_Quit();
    }
    gSdl = false;
}

// False while SDL is down, so a loop draining events simply ends.
bool pollEvent(SDL_Event& event) { return gSdl && SDL_PollEvent(&event) != 0; }

void paceFrame() {
    // The player's cap and vsync from the options win over what a scene asked for.
    const GameSettings& s = GameSettings::current();
    // A cap of 60 is passed as 60, while zero or less becomes -1. Set again before each paceFrame,
    // so a scene's own request does not last.
    engine::Renderer::get().setFramePacing(s.frameRateCap > 0 ? s.frameRateCap : -1, s.vsync);
    engine::Renderer::get().paceFrame();
}

// Each call restarts the measure, so call it once per frame; a second call would return almost
// nothing and shorten the next frame's time.
float frameSeconds() {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - gLast).count();
    gLast = now;
    return dt;
}

}  // namespace app
