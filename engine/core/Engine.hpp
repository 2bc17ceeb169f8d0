#pragma once
// The frame loop. One call to Engine::frame runs, in this order:
//   1. BeginFrame hooks (platform events become device state)
//   2. fixed steps on scaled time: FixedUpdate, then AfterFixedUpdate hooks (physics, contacts)
//   3. Update in execution order
//   4. routines
//   5. AfterUpdate hooks (tweens)
//   6. LateUpdate
//   7. Render hooks
//   8. end-of-frame routines, EndOfFrame hooks, deferred destroys, pending scene loads
// Modules plug in through hooks, so the core knows nothing of physics or rendering.

#include <functional>
#include <string>

union SDL_Event;

namespace engine {

enum class FramePhase {
    BeginFrame,
    AfterFixedUpdate,
    AfterUpdate,
    Render,
    EndOfFrame,
    /// Not part of the frame: run by Engine::reset() after the scenes are gone.
    Reset,
};

class Engine {
public:
    /// Adds (or replaces, by name) a hook; lower priority runs first within a phase.
    static void addHook(FramePhase phase, const std::string& name, std::function<void()> fn, int priority = 0);
    static void removeHook(const std::string& name);

    /// Platform events are handed to every handler by the app's loop.
    static int addEventHandler(std::function<void(const SDL_Event&)> fn);
    static void removeEventHandler(int id);
    static void dispatchEvent(const SDL_Event& event);

    /// Runs one frame of `realDelta` real seconds.
    static void frame(float realDelta);

    static bool headless() { return headless_; }
    static void setHeadless(bool headless) { headless_ = headless; }
    static void requestQuit(int exitCode = 0);
    static bool quitRequested() { return quitRequested_; }
    static int exitCode() { return exitCode_; }

    /// Unloads every scene and clears time, routines and pending work (between tests).
    /// Hooks and registered types stay.
    static void reset();

private:
    static inline bool headless_ = false;
    static inline bool quitRequested_ = false;
    static inline int exitCode_ = 0;
};

}  // namespace engine
