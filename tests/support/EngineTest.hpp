#pragma once
// A test fixture that starts every test from an empty engine: no scenes, no
// routines, frame and time counters at zero, and a log capture.

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs n frames of dt real seconds each.
    void frames(int n, float dt = 1.0f / 30.0f);
    engine::Scene& scene() { return *scene_; }

    engine::log::Capture logs;

private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace testing_support
