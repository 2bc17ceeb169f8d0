#pragma once
// Easing curves for tweens: the standard in/out families of sine, quad, cubic,
// expo, back and bounce. A curve maps normalised time 0..1 to progress, which
// back and bounce curves may carry outside 0..1 between the ends.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease of a tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// The ease of a sequence that names none: its steps keep their own timing.
inline constexpr Ease kDefaultSequenceEase = Ease::Linear;

/// Progress of the curve at normalised time t; t is clamped to 0..1, so every curve
/// returns exactly 0 at t = 0 and exactly 1 at t = 1.
float evaluateEase(Ease ease, float t);

/// The curve's name as written in the enum ("InOutSine"), for logs and test messages.
const char* easeName(Ease ease);

}  // namespace engine
