#pragma once
// Post effects for the cameras of its scene: a depth-of-field blur and a
// colour adjustment. Drawn by rendering the camera into a texture, then
// downsampling and upscaling it (blur) and adding it onto itself (exposure).

#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

struct DepthOfField {
    bool active = false;
    /// World units: 3 or more is sharp, 0.1 fully blurred.
    float focusDistance = 3;
};

struct ColorAdjustments {
    bool active = true;
    /// Brightening in stops: each stop doubles the picture's light; negative darkens.
    float postExposure = 0;
};

class PostProcessVolume : public Component {
public:
    /// Applies to every camera of its scene; a local volume applies to none (no volume shapes yet).
    bool isGlobal = true;
    DepthOfField depthOfField;
    ColorAdjustments colorAdjustments;

    /// Blur amount 0 (sharp) .. 1 (fully blurred) from the depth-of-field settings.
    float blurAmount() const;
    /// Multiplier of the picture's light from the colour adjustment (1 = unchanged).
    float exposureFactor() const;

    void OnEnable() override;
    void OnDisable() override;
    ~PostProcessVolume() override;
    /// Every enabled volume.
    static const std::vector<PostProcessVolume*>& all();

private:
    bool listed_ = false;
};

}  // namespace engine
