#pragma once
// Keeps a block of credits on the screen canvas moving with the about picture:
// its x follows the main camera, so the names pass at the picture's pace. The
// block is laid out as it looks with the camera at x = 0.

#include "engine/core/Object.hpp"

class AboutCreditsRoll : public engine::Component {
public:
    /// Canvas pixels per world unit; 0 takes the camera's (screen height / 2 orthographic size).
    float pixelsPerUnit = 0;

    void Start() override;
    void LateUpdate() override;

private:
    float originX_ = 0;
};
