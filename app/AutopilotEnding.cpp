#include "app/AutopilotEnding.hpp"

#include "core/PlayMovieController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Inject.hpp"
#include "engine/render/Camera.hpp"
#include "menus/AboutMenuController.hpp"

namespace app::autopilot_ending {
namespace {

// The credits pass the end card close to the far end of the drift.
constexpr float kCreditsEndMargin = 1.5f;
// Should the camera never get there (a changed credits scene), confirm anyway after this long.
constexpr float kCreditsMostSeconds = 75;

struct State {
    bool finalMovieSeen = false;
    bool creditsAfterEnding = false;
    bool finished = false;
    float creditsSince = -1;  ///< real time the credits scene came up
    int keyHeld = 0;          ///< frames until the confirm key goes up again
};

State& state() {
    static State s;
    return s;
}

bool isCredits(const std::string& name) { return name.rfind("about_meun", 0) == 0; }

void release() {
    State& s = state();
    if (s.keyHeld > 0 && --s.keyHeld == 0) engine::input::inject::keyUp("Space");
}

void confirm() {
    State& s = state();
    if (s.keyHeld > 0) return;
    engine::input::inject::keyDown("Space");
    s.keyHeld = 2;
}

}  // namespace

void reset() {
    if (state().keyHeld > 0) engine::input::inject::keyUp("Space");
    state() = State();
}

void sceneLoaded(const std::string& name) {
    State& s = state();
    s.creditsSince = -1;
    if (name == "ending_movie") s.finalMovieSeen = true;
    if (isCredits(name)) {
        s.creditsAfterEnding = s.finalMovieSeen;
        s.creditsSince = engine::Time::unscaledTime;
    }
    if (name == "LevelSelectScene2" && s.creditsAfterEnding && !s.finished) {
        s.finished = true;
        engine::log::info("autoplay: the game is finished");
        engine::Engine::requestQuit(0);
    }
}

bool play() {
    State& s = state();
    release();
    if (s.finished) return true;
    if (!engine::findObjectsOfType<PlayMovieController>().empty()) return true;  // watched to the end
    auto credits = engine::findObjectsOfType<AboutMenuController>();
    if (credits.empty()) return false;
    if (credits.front()->isClose) return true;
    if (s.creditsSince < 0) s.creditsSince = engine::Time::unscaledTime;
    engine::Camera* camera = engine::Camera::main();
    bool passed =
        camera && camera->transform().position().x >= credits.front()->moveDistance - kCreditsEndMargin;
    if (passed || engine::Time::unscaledTime - s.creditsSince > kCreditsMostSeconds) {
        engine::log::info("autoplay: the credits have rolled");
        confirm();
    }
    return true;
}

}  // namespace app::autopilot_ending
