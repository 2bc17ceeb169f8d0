/*
 * Turns JSON text into vibration timers and sequences, and orders timers by start. Both parsers
 * share timerFrom, which lets exceptions through; the public functions catch them, log a warning
 * and return a default record.
 */
#include "input/VibrationSequence.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

using nlohmann::json;

namespace {

VibrationTimer timerFrom(const json& j) {
    VibrationTimer t;
    // A missing key keeps the default, but a value of the wrong type throws.
    t.startMillis = j.value("startMillis", t.startMillis);
    t.endMillis = j.value("endMillis", t.endMillis);
    t.text = j.value("text", t.text);
    return t;
}

}  // namespace

VibrationTimer VibrationTimer::CreateFromJSON(const std::string& jsonString) {
    try {
        return timerFrom(json::parse(jsonString));
    } catch (const std::exception& e) {
        engine::log::warning(std::string("VibrationTimer exception:") + e.what());
        return {};
    }
}

VibrationSequence VibrationSequence::CreateFromJSON(const std::string& jsonString) {
    try {
        json j = json::parse(jsonString);
        VibrationSequence s;
        // Items are optional, yet one bad item discards the whole sequence, including the timers
        // already read.
        if (j.contains("items"))
            for (const json& item : j.at("items")) s.items.push_back(timerFrom(item));
        s.cursor = j.value("cursor", s.cursor);
        return s;
    } catch (const std::exception& e) {
        engine::log::warning(std::string("VibrationSequence exception:") + e.what());
        return {};
    }
}

int VibrationTimerComparer::Compare(const VibrationTimer& x, const VibrationTimer& y) const {
    if (x.startMillis < y.startMillis) return -1;
    if (x.startMillis > y.startMillis) return 1;
    return 0;
}
