#include <SDL.h>

#include <chrono>

#include "app/App.hpp"
#include "engine/core/Log.hpp"

namespace app {
namespace {

bool gSdl = false;
std::chrono::steady_clock::time_point gLast;

}  // namespace

bool startPlatform(const Options& /*options*/, bool headless) {
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine::log::error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    gSdl = true;
    gLast = std::chrono::steady_clock::now();
    return true;
}

void stopPlatform() {
    if (gSdl) SDL_Quit();
    gSdl = false;
}

bool pollEvent(SDL_Event& event) { return gSdl && SDL_PollEvent(&event) != 0; }

float frameSeconds() {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - gLast).count();
    gLast = now;
    return dt;
}

}  // namespace app
