/*
 * Splits the time between two shown frames into phases and writes a log line when the total passes
 * a threshold. The frame loop closes each phase in turn, and every close charges the time since
 * the previous mark, so the phases add up to the whole frame. Hook and section times are collected
 * beside them, then reported and cleared when the frame is shown. The slowest line is also kept
 * until it is taken, even if it was under the threshold.
 */
#include "engine/core/FrameProfile.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// In the order they run from one frame's showing to the next: the scene work after a frame is
// shown, events and pacing outside the engine, then the next frame's own phases.
constexpr std::array<const char*, 7> kPhases = {"scenes", "outside", "begin", "fixed",
                                                "update", "render",  "end"};
// Hooks and sections shorter than this stay out of the line.
constexpr double kShownMs = 0.5;

struct Totals {
    double ms = 0;
    int count = 0;
};

// lastEnd is empty until a first frame has been shown, and mark is where the last phase closed.
// worstMs starts at -1 so that any measured frame beats it.
struct State {
    double threshold = 50;
    std::optional<FrameProfile::Clock::time_point> lastEnd;
    FrameProfile::Clock::time_point mark;
    std::array<double, kPhases.size()> phases{};
    std::vector<std::pair<std::string, double>> hooks;
    std::vector<std::pair<const char*, Totals>> sections;
    double worstMs = -1;
    std::string worstLine;
};

State& state() {
    static State s;
    return s;
}

double msBetween(FrameProfile::Clock::time_point a, FrameProfile::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

std::string fixed1(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

}  // namespace

void FrameProfile::enable(double thresholdMs) {
    enabled_ = thresholdMs >= 0;
    State& s = state();
    // Drops a half-measured frame and the old worst line. The threshold is set afterwards because
    // this assignment puts the default back.
    s = State();
    s.threshold = thresholdMs;
}

void FrameProfile::enableFromEnvironment() {
    static bool read = false;
    if (read) return;
    // Set before the variable is looked at, so a missing or empty value is not read again either.
    read = true;
    const char* value = std::getenv("RB_FRAME_PROFILE");
    if (!value || !*value) return;
    char* end = nullptr;
    double ms = std::strtod(value, &end);
    // Text that does not start with a number falls back to 50, while "20ms" parses as 20.
    if (end == value) ms = 50;
    enable(ms);
    log::info("frame profile: frames over " + fixed1(ms) + " ms are logged");
}

void FrameProfile::add(const char* section, double ms) {
    if (!enabled_) return;
    auto& sections = state().sections;
    // Compares pointers, not text, and the pointer is kept until the frame is shown. Section names
    // should therefore be string literals or other static strings.
    auto it =
        std::find_if(sections.begin(), sections.end(), [&](const auto& e) { return e.first == section; });
    if (it == sections.end()) {
        sections.push_back({section, {}});
        it = sections.end() - 1;
    }
    it->second.ms += ms;
    ++it->second.count;
}

// The phase is used as an index, so the enum and kPhases must keep the same order. Before the
// first shown frame only the mark moves and nothing is charged.
void FrameProfile::phaseDone(Phase phase) {
    State& s = state();
    Clock::time_point now = Clock::now();
    if (s.lastEnd) s.phases[size_t(phase)] += msBetween(s.mark, now);
    s.mark = now;
}

void FrameProfile::hookDone(const std::string& name, double ms) {
    // The limit applies to each run, so a hook taking 0.4 ms in each of three fixed steps is not
    // listed.
    if (ms >= kShownMs) state().hooks.emplace_back(name, ms);
}

void FrameProfile::shown(int frameNumber) {
    State& s = state();
    phaseDone(Phase::End);
    std::optional<Clock::time_point> last = s.lastEnd;
    // The same instant ends this frame and starts the next, leaving no gap between them.
    s.lastEnd = s.mark;
    // A destructor does the clearing so that the early returns below also start the next frame
    // from zero.
    struct Reset {
        State& s;
        ~Reset() {
            s.phases.fill(0);
            s.hooks.clear();
            s.sections.clear();
        }
    } reset{s};
    if (!last) return;
    double total = msBetween(*last, s.mark);
    // Skips building the text unless it is needed. With a threshold of 50 and a worst of 30, a
    // frame of 40 ms becomes the new worst without being logged, and one of 20 ms stops here.
    if (total <= s.threshold && total <= s.worstMs) return;
    std::string line = "frame profile: frame " + std::to_string(frameNumber) + " " + fixed1(total) + " ms =";
    for (size_t i = 0; i < kPhases.size(); ++i)
        line += std::string(i ? " + " : " ") + kPhases[i] + " " + fixed1(s.phases[i]);
    std::sort(s.hooks.begin(), s.hooks.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    if (!s.hooks.empty()) {
        line += "; hooks";
        for (const auto& [name, ms] : s.hooks) line += " " + name + " " + fixed1(ms);
    }
    std::sort(s.sections.begin(), s.sections.end(),
              [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
    bool first = true;
    for (const auto& [name, t] : s.sections) {
        // Unlike hooks, sections are filtered on their sum over the frame, so many short calls can
        // still show up.
        if (t.ms < kShownMs) continue;
        line += (first ? "; sections " : ", ") + std::string(name) + " " + fixed1(t.ms);
        if (t.count > 1) line += " (" + std::to_string(t.count) + "x)";
        first = false;
    }
    if (total > s.worstMs) {
        s.worstMs = total;
        s.worstLine = line;
    }
    if (total > s.threshold) log::info(line);
}

std::string FrameProfile::takeWorst() {
    State& s = state();
    std::string line = std::move(s.worstLine);
    s.worstLine.clear();
    s.worstMs = -1;
    // Forgets the frame start, so the time up to the next shown frame is not measured as one long
    // frame.
    s.lastEnd.reset();
    return line;
}

}  // namespace engine
