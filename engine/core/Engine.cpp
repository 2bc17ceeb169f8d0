/*
 * Runs the engine's frame: it advances the clocks, then calls world updates, routines and named
 * hooks in a set order. Hooks sit in one list sorted by priority, and each phase walks a copy of
 * it, running the entries that match. Scaled time collects in an accumulator that carries over
 * between frames and is spent in fixed steps. Hooks, event handlers and the accumulator share one
 * static state, while the clocks are statics of Time.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/FrameProfile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {

struct Hook {
    FramePhase phase;
    std::string name;
    std::function<void()> fn;
    int priority;
};

struct State {
    std::vector<Hook> hooks;
    std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> handlers;
    int nextHandler = 1;
    float accumulator = 0;
};

// Built on first use, so a hook or handler can be added during static initialisation of another
// source file.
State& state() {
    static State s;
    return s;
}

void runHooks(FramePhase phase) {
    // Copy: a hook may add or remove hooks.
    auto hooks = state().hooks;
    // Since this walks the copy, a hook removed during the phase still runs this once, and one
    // added waits for the next run.
    for (const Hook& h : hooks) {
        if (h.phase != phase) continue;
        // Stays empty while the profile is off. The later test looks at this and not at the flag,
        // so a hook that turns the profile on is not timed from a missing start.
        std::optional<FrameProfile::Clock::time_point> start;
        if (FrameProfile::enabled()) start = FrameProfile::Clock::now();
        try {
            h.fn();
        } catch (const std::exception& e) {
            log::error("Exception in engine hook '" + h.name + "': " + e.what());
        } catch (...) {
            log::error("Exception in engine hook '" + h.name + "': unknown exception");
        }
        if (start)
            FrameProfile::hookDone(
                h.name,
                std::chrono::duration<double, std::milli>(FrameProfile::Clock::now() - *start).count());
    }
}

}  // namespace

void Engine::addHook(FramePhase phase, const std::string& name, std::function<void()> fn, int priority) {
    // Names are unique across all phases, so adding a name again under another phase moves the
    // hook there.
    removeHook(name);
    auto& hooks = state().hooks;
    Hook h{phase, name, std::move(fn), priority};
    // upper_bound places the hook after those of equal priority, so equals run in the order they
    // were added. With priorities 0, 0, 100, a new 0 lands third.
    auto pos = std::upper_bound(hooks.begin(), hooks.end(), h,
                                [](const Hook& a, const Hook& b) { return a.priority < b.priority; });
    hooks.insert(pos, std::move(h));
}

void Engine::removeHook(const std::string& name) {
    std::erase_if(state().hooks, [&](const Hook& h) { return h.name == name; });
}

std::vector<std::string> Engine::hookNames() {
    std::vector<std::string> names;
    for (const Hook& h : state().hooks) names.push_back(h.name);
    return names;
}

int Engine::addEventHandler(std::function<void(const SDL_Event&)> fn) {
    // Ids start at 1 and are not reused after a removal, so removing an old id twice cannot hit a
    // newer handler.
    int id = state().nextHandler++;
    state().handlers.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removeEventHandler(int id) {
    std::erase_if(state().handlers, [&](const auto& p) { return p.first == id; });
}

void Engine::dispatchEvent(const SDL_Event& event) {
    // Copy: a handler may add or remove handlers. One that throws costs its event only.
    auto handlers = state().handlers;
    for (auto& [id, fn] : handlers) {
        try {
            fn(event);
        } catch (const std::exception& e) {
            log::error("Exception in event handler " + std::to_string(id) + ": " + e.what());
        } catch (...) {
            log::error("Exception in event handler " + std::to_string(id) + ": unknown exception");
        }
    }
}

void Engine::requestQuit(int exitCode) {
    // Sets flags only; the current frame runs to its end. A later request overwrites the exit
    // code.
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void Engine::frame(float realDelta) {
    Time::frameCount++;
    Time::unscaledDeltaTime = realDelta;
    Time::unscaledTime += realDelta;
    Time::realtimeSinceStartup += realDelta;
    // The cap comes before the scale, so at a timeScale of 2 a frame can advance up to twice
    // maximumDeltaTime. The unscaled clocks above take the full delta.
    float scaled = std::min(realDelta, Time::maximumDeltaTime) * Time::timeScale;
    const bool profiled = FrameProfile::enabled();
    if (profiled) FrameProfile::phaseDone(FrameProfile::Phase::Outside);

    runHooks(FramePhase::BeginFrame);
    World::runPendingStarts();
    if (profiled) FrameProfile::phaseDone(FrameProfile::Phase::Begin);

    // Fixed steps on scaled time. The step length is read each time round, so a
    // change made by the game takes effect on the next step.
    state().accumulator += scaled;
    int steps = 0;
    // With a step of 0.02, an accumulator of 0.05 runs two steps and leaves 0.01 for the next
    // frame. A step length of zero or less turns fixed steps off.
    while (Time::fixedDeltaTime > 0 && state().accumulator >= Time::fixedDeltaTime) {
        float step = Time::fixedDeltaTime;
        state().accumulator -= step;
        // Eight steps run, and a ninth pass drops what is left: from 0.3 at 0.02 a step, 0.16 is
        // simulated and the other 0.14 discarded.
        if (steps++ >= kMaxFixedSteps) {
            state().accumulator = 0;
            break;
        }
        Time::inFixedTimeStep = true;
        Time::deltaTime = step;
        Time::fixedTime += step;
        World::fixedUpdate();
        runHooks(FramePhase::AfterFixedUpdate);
        Time::inFixedTimeStep = false;
    }

    if (profiled) FrameProfile::phaseDone(FrameProfile::Phase::Fixed);

    // The fixed steps left their own length in deltaTime, so the frame's value must be set before
    // the updates read it.
    Time::deltaTime = scaled;
    Time::time += scaled;
    Time::timeSinceLevelLoad += scaled;

    // Called a second time because fixed steps and their hooks can queue more starts, which have
    // to run before the update.
    World::runPendingStarts();
    World::update();
    routines::tick(false);
    runHooks(FramePhase::AfterUpdate);
    World::lateUpdate();
    if (profiled) FrameProfile::phaseDone(FrameProfile::Phase::Update);
    runHooks(FramePhase::Render);
    routines::tick(true);
    if (profiled) FrameProfile::phaseDone(FrameProfile::Phase::Render);
    runHooks(FramePhase::EndOfFrame);
    // Closes the profiled frame before the destroys and scene loads, whose time therefore counts
    // towards the next frame.
    if (profiled) FrameProfile::shown(Time::frameCount);
    World::processDestroys();
    SceneManager::process();
    if (profiled) FrameProfile::phaseDone(FrameProfile::Phase::Scenes);
}

// Scenes go first, so destroys queued by unloading are handled before the world is cleared. Reset
// hooks run after the clocks are zeroed and so see time at its start values. Event handlers and
// the headless flag are left alone.
void Engine::reset() {
    SceneManager::unloadAll();
    routines::clear();
    World::processDestroys();
    World::clear();
    Time::reset();
    runHooks(FramePhase::Reset);
    state().accumulator = 0;
    quitRequested_ = false;
    exitCode_ = 0;
}

void Time::reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    time = fixedTime = unscaledTime = 0.0f;
    realtimeSinceStartup = 0.0;
    timeSinceLevelLoad = 0.0f;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace engine
