#pragma once
// An animation clip (assets/anim/NAME.clip.json): curves that key properties
// of an object and its children over time, and events that call a method by
// name at a clip time.
//
//   {"length": 1, "loop": false,
//    "curves": [{"path": "Petals/Left", "property": "color",
//                "keys": [{"time": 0, "value": [1, 1, 1, 0]}, {"time": 1, "value": [1, 1, 1, 1], "interp":
//                "smooth"}]}],
//    "events": [{"time": 1, "method": "StartProgress", "arg": 2}]}
//
// "interp" says how a key moves on to the next one: "linear" (default),
// "constant" (holds until the next key) or "smooth" (ease in and out).
// Stepped kinds (active, sprite, reflected non-numbers) always hold.

#include <array>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/anim/PropertyBinding.hpp"

namespace engine {

enum class KeyInterpolation { Linear, Constant, Smooth };

struct AnimationKey {
    float time = 0;  ///< seconds from the clip start
    std::array<float, 4> value{};
    /// Index into the curve's stepped payloads (assets or JSON values); -1 for numbers.
    int payload = -1;
    KeyInterpolation interp = KeyInterpolation::Linear;
};

struct AnimationCurve {
    /// Relative path below the animated object; "" is the object itself.
    std::string path;
    std::string property;
    AnimValueKind kind = AnimValueKind::Float;
    int channels = 1;
    std::vector<AnimationKey> keys;  ///< sorted by time
    std::vector<std::shared_ptr<void>> assets;
    std::vector<nlohmann::json> values;

    /// The value at a clip time in seconds (held before the first and after the last key).
    AnimValue evaluate(float time) const;
    bool stepped() const;
};

struct AnimationEvent {
    float time = 0;  ///< seconds from the clip start
    std::string method;
    nlohmann::json arg;  ///< null when the method takes no argument
};

class AnimationClip {
public:
    std::string name;
    float length = 0;  ///< seconds
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  ///< sorted by time

    /// Events whose time lies in [from, to) of clip time unrolled over loops (to may pass the length
    /// many times over: one frame can jump several loops). Calls fn in time order.
    template <class Fn>
    void eventsBetween(float from, float to, bool looping, Fn&& fn) const;
};

/// Reads a clip from JSON text; null with `error` ("JSON path: message") when it is not valid.
std::shared_ptr<AnimationClip> parseAnimationClip(std::string_view text, const std::string& name,
                                                  std::string& error);

template <class Fn>
void AnimationClip::eventsBetween(float from, float to, bool looping, Fn&& fn) const {
    if (events.empty() || to <= from) return;
    if (!looping || length <= 0) {
        for (const auto& e : events)
            if (e.time >= from && e.time < to) fn(e);
        return;
    }
    long first = static_cast<long>(std::floor(from / length));
    long last = static_cast<long>(std::floor(to / length));
    // A frame of more than a few thousand loops is a stall; firing each one helps nobody.
    if (last - first > 1000) first = last - 1000;
    for (long k = first; k <= last; ++k) {
        float base = static_cast<float>(k) * length;
        for (const auto& e : events) {
            float t = base + e.time;
            if (t >= from && t < to) fn(e);
        }
    }
}

}  // namespace engine
