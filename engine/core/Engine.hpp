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
#include <vector>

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

/// Hook priorities, lower first within a phase. Kept in one place because the order between
/// modules matters: the devices are read before anything reacts to them, and each render pass
/// draws over the one before it.
namespace hook_priority {
inline constexpr int kDefault = 0;
// BeginFrame
inline constexpr int kScriptedInput = -2000;  ///< scripted presses land before the devices are read
inline constexpr int kInput = -1000;          ///< device state, before every hook that reads it
inline constexpr int kTweenFrame = -50;       ///< the tween manager learns the new frame number
// AfterUpdate
inline constexpr int kTweens = 0;
inline constexpr int kAnimators = 100;  ///< after routines and tweens, before LateUpdate
// Render
inline constexpr int kWorld = 0;          ///< every camera's world and post effects
inline constexpr int kWorldOverlay = 10;  ///< pictures laid over the world (camera masks)
inline constexpr int kMovies = 50;        ///< movie textures, before a canvas shows them
inline constexpr int kCanvases = 100;     ///< the screen canvases on top of everything
// EndOfFrame
inline constexpr int kPresent = 1000;  ///< the finished frame goes to the screen last
}  // namespace hook_priority

class Engine {
public:
    /// At most this many fixed steps run in one frame; the rest of a long stall is dropped
    /// rather than caught up, so one slow frame cannot snowball into slower ones.
    static constexpr int kMaxFixedSteps = 8;

    /// Adds (or replaces, by name) a hook; lower priority runs first within a phase (see
    /// hook_priority). A component that adds one must remove it when it is disabled.
    static void addHook(FramePhase phase, const std::string& name, std::function<void()> fn,
                        int priority = hook_priority::kDefault);
    static void removeHook(const std::string& name);
    /// The names of the installed hooks, in running order within each phase.
    static std::vector<std::string> hookNames();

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
