#pragma once
// A private tween manager driven frame by frame the way the engine drives it:
// the test body runs inside the Update phase of frame `frame`, and step() ends
// that frame (the tween phase) and opens the next one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.hpp"

namespace engine::testing {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { manager.beginFrame(frame); }

    /// Ends the current frame with these deltas (unscaled defaults to scaled) and opens the next.
    void step(float scaled, float unscaled = -1.0f) {
        manager.update(frame, scaled, unscaled < 0 ? scaled : unscaled);
        manager.beginFrame(++frame);
    }
    void steps(int count, float scaled) {
        for (int i = 0; i < count; ++i) step(scaled);
    }
    /// Ends the frame the test built its tweens in; they do not advance in it.
    void endBuildFrame() { step(0.0f); }

    Tween floatTween(float& value, float end, float duration) {
        return manager.to([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .setEase(Ease::Linear);
    }
    std::function<void()> record(const std::string& what) {
        return [this, what] { events.push_back(what); };
    }

    TweenManager manager;
    int frame = 1;
    std::vector<std::string> events;
};

}  // namespace engine::testing
