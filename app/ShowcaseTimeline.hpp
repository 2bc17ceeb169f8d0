#pragma once
// Drives a demonstration scene: each call runs once its time (seconds of game
// time since the scene started) has come, and pressing `key` runs every call
// still waiting at once, so a visitor need not wait for the timers.

#include <string>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {
struct MethodCall;
}

namespace app {

class ShowcaseTimeline : public engine::Component {
public:
    std::vector<float> times;
    std::vector<engine::MethodCall> calls;
    /// The key name that runs the rest at once.
    std::string key = "G";

    ShowcaseTimeline();
    ~ShowcaseTimeline() override;

    /// Calls done so far, in order.
    size_t done() const { return next_; }

    void Update() override;

private:
    float elapsed_ = 0;
    size_t next_ = 0;
};

void registerShowcaseTypes();

}  // namespace app
