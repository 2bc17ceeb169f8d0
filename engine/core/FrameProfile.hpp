#pragma once
// Where a slow frame's time went. Off unless RB_FRAME_PROFILE=<ms> is set (or enable() is
// called): then every frame longer than that many milliseconds, from the showing of the
// frame before to its own, writes one log line with the cost of each phase, of the
// hooks that took longest and of the named sections timed inside it ("frame profile: ...").
// Off, a section costs one test of a flag.

#include <chrono>
#include <string>

namespace engine {

class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;

    static bool enabled() { return enabled_; }
    /// Logs frames longer than thresholdMs; a negative threshold turns the profile off.
    static void enable(double thresholdMs);
    /// Reads RB_FRAME_PROFILE, once a process (the game does it as a run starts).
    static void enableFromEnvironment();

    /// Adds ms to the named section of this frame (a count of one more).
    static void add(const char* section, double ms);

    /// Times its own life into a section while the profile is on.
    class Section {
    public:
        explicit Section(const char* name) : name_(enabled_ ? name : nullptr) {
            if (name_) start_ = Clock::now();
        }
        ~Section() {
            if (name_) add(name_, std::chrono::duration<double, std::milli>(Clock::now() - start_).count());
        }
        Section(const Section&) = delete;
        Section& operator=(const Section&) = delete;

    private:
        const char* name_;
        Clock::time_point start_;
    };

    /// The longest frame seen since the last call, as its log line would read (empty when
    /// the profile is off or no frame was timed); benchmarks print it.
    static std::string takeWorst();

    // Called by the engine's frame loop. A frame counts from the moment the one before was
    // shown (the end of its EndOfFrame hooks, the present among them) to its own.
    enum class Phase { Scenes, Outside, Begin, Fixed, Update, Render, End };
    static void phaseDone(Phase phase);
    static void hookDone(const std::string& name, double ms);
    static void shown(int frameNumber);

private:
    static inline bool enabled_ = false;
};

}  // namespace engine
