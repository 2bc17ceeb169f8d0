/*
 * Turns a volume's settings into a blur amount and a light multiplier, and keeps the shared list
 * of enabled volumes.
 */
#include "engine/render/PostProcessVolume.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<PostProcessVolume*>& registry() {
    static std::vector<PostProcessVolume*> list;
    return list;
}
// The focus distances of a fully sharp and a fully blurred picture.
constexpr float kSharpFocus = 3.0f;
constexpr float kBlurredFocus = 0.1f;
}  // namespace

float PostProcessVolume::blurAmount() const {
    if (!depthOfField.active) return 0;
    // A focusDistance of 1.55 gives 1.45 / 2.9 = 0.5.
    return math::clamp01((kSharpFocus - depthOfField.focusDistance) / (kSharpFocus - kBlurredFocus));
}

float PostProcessVolume::exposureFactor() const {
    if (!colorAdjustments.active) return 1;
    // One stop gives 2, minus one gives 0.5; the clamp bounds the factor to 1/256 .. 256.
    return std::exp2(std::clamp(colorAdjustments.postExposure, -8.0f, 8.0f));
}

void PostProcessVolume::OnEnable() {
    if (!listed_) registry().push_back(this);
    listed_ = true;
}

void PostProcessVolume::OnDisable() {
    if (listed_) std::erase(registry(), this);
    listed_ = false;
}

PostProcessVolume::~PostProcessVolume() {
    // Covers destruction while still listed, which would leave a dangling pointer.
    if (listed_) std::erase(registry(), this);
}

const std::vector<PostProcessVolume*>& PostProcessVolume::all() { return registry(); }

}  // namespace engine
