#include <SDL.h>

#include <chrono>

#include "app/App.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Files.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Ui.hpp"
#include "engine/input/Timeline.hpp"

#include <cstdio>

namespace app {
namespace {

bool gSdl = false;
int gUiEvents = 0;
std::chrono::steady_clock::time_point gLast;

}  // namespace

bool startPlatform(const Options& options, bool headless) {
    if (headless) {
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
    engine::audio::startMixer(headless);

    // Headless runs draw into memory only when someone looks at the frames.
    engine::RendererConfig config;
    config.backend = !headless ? engine::RenderBackend::Window
                               : (options.screenshotDir.empty() ? engine::RenderBackend::Null
                                                                : engine::RenderBackend::Software);
    config.fullscreen = options.fullscreen;
    config.vsync = false;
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
    gUiEvents = engine::Engine::addEventHandler([](const SDL_Event& e) {
        if (e.type == SDL_QUIT) engine::Engine::requestQuit(0);
        engine::ui::handleEvent(e);
    });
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

bool pollEvent(SDL_Event& event) { return gSdl && SDL_PollEvent(&event) != 0; }

void paceFrame() {
    engine::Renderer::get().setFramePacing(engine::Time::targetFrameRate, engine::Time::vSyncCount > 0);
    engine::Renderer::get().paceFrame();
}

float frameSeconds() {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - gLast).count();
    gLast = now;
    return dt;
}

}  // namespace app
