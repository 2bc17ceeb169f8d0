#pragma once
// Powered obstacles that blink: element i is on for playDuration[i] and off for
// stopDurtaion[i] seconds of game time, forever and independently. The timers
// run on this object, so they stop when it is deactivated.

#include <vector>

#include "engine/core/Component.hpp"

class SwitchController : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> powers;
    std::vector<float> stopDurtaion;
    std::vector<float> playDuration;

    void Start() override;

protected:
    /// Runs the on/off cycle of each element of `elements` with the two duration lists.
    void startBlinking(const std::vector<engine::Handle<engine::Object>>& elements,
                       const std::vector<float>& off, const std::vector<float>& on);

private:
    void play(engine::Handle<engine::Object> element, float off, float on);
    void stop(engine::Handle<engine::Object> element, float off, float on);
};
