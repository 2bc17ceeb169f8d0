#pragma once
// A development aid for input test scenes: logs the main stick's steering
// vector whenever it changes by more than `step`, and every event of the
// frame, as "input: steer x,y" and "input: event NAME" lines.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

class InputProbe : public engine::Component {
public:
    /// Smallest change of the steering vector worth a line.
    float step = 0.05f;

    void Update() override;

private:
    engine::Vec2 logged_;
};
