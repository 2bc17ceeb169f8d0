#pragma once
// Timed vibration sequences as JSON records: a sequence is
// {"items": [{"startMillis": 0, "endMillis": 120, "text": "..."}], "cursor": 0}.

#include <cstdint>
#include <string>
#include <vector>

struct VibrationTimer {
    float startMillis = 0;
    float endMillis = 0;
    std::string text;

    /// One record from JSON text; missing keys keep their defaults, bad text gives a default record
    /// and a log line.
    static VibrationTimer CreateFromJSON(const std::string& jsonString);
};

struct VibrationSequence {
    std::vector<VibrationTimer> items;
    int32_t cursor = 0;

    static VibrationSequence CreateFromJSON(const std::string& jsonString);
};

/// Orders timers by startMillis.
struct VibrationTimerComparer {
    /// -1, 0 or 1 as x starts before, with or after y.
    int Compare(const VibrationTimer& x, const VibrationTimer& y) const;
    bool operator()(const VibrationTimer& x, const VibrationTimer& y) const { return Compare(x, y) < 0; }
};
