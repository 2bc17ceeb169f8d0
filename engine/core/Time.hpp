#pragma once
// Frame time as the game sees it. Scaled values follow timeScale; unscaled
// and real-time values do not. All in seconds.

namespace engine {

struct Time {
    static inline float timeScale = 1.0f;
    /// Scaled seconds of this frame (the fixed step inside FixedUpdate).
    static inline float deltaTime = 0.0f;
    /// Real seconds of this frame.
    static inline float unscaledDeltaTime = 0.0f;
    /// Seconds of scaled time per physics step; the game sets it.
    static inline float fixedDeltaTime = 0.02f;
    /// Scaled seconds since start-up (the fixed time inside FixedUpdate).
    static inline float time = 0.0f;
    static inline float fixedTime = 0.0f;
    /// Real seconds since start-up, counted by frames.
    static inline float unscaledTime = 0.0f;
    static inline double realtimeSinceStartup = 0.0;
    /// Scaled seconds since the last scene finished loading.
    static inline float timeSinceLevelLoad = 0.0f;
    /// Upper bound on one frame's scaled delta, so a stall cannot flood the physics steps.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline int frameCount = 0;
    /// Frames per second the app paces to; -1 means as fast as possible.
    static inline int targetFrameRate = -1;
    static inline int vSyncCount = 1;
    static inline bool inFixedTimeStep = false;

    static void reset();
};

}  // namespace engine
