// The frame profile names what a slow frame spent its time on, and stays silent when off or
// when the frames are quick.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/core/FrameProfile.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

class FrameProfileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Every other frame sleeps in a hook and in a section inside it.
        Engine::addHook(FramePhase::Render, "test.slow", [this] {
            if (++frame_ % 2 == 0) return;
            FrameProfile::Section timed("test.section");
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        });
    }
    void TearDown() override {
        Engine::removeHook("test.slow");
        FrameProfile::enable(-1);
        EngineTest::TearDown();
    }

private:
    int frame_ = 0;
};

}  // namespace

TEST_F(FrameProfileTest, LogsOnlyTheSlowFramesWithTheirHooksAndSections) {
    FrameProfile::enable(20);
    frames(6);
    int lines = 0;
    for (const LogLine& line : logs.lines()) {
        if (line.text.rfind("frame profile: frame ", 0) != 0) continue;
        ++lines;
        EXPECT_NE(line.text.find("render "), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("hooks test.slow "), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("sections test.section "), std::string::npos) << line.text;
    }
    // Frames 3 and 5 sleep; frame 1 has no frame before it to count from.
    EXPECT_EQ(lines, 2);
    std::string worst = FrameProfile::takeWorst();
    EXPECT_NE(worst.find("test.section"), std::string::npos) << worst;
}

TEST_F(FrameProfileTest, OffItLogsNothing) {
    FrameProfile::enable(-1);
    frames(4);
    EXPECT_FALSE(FrameProfile::enabled());
    EXPECT_FALSE(logs.contains("frame profile"));
    EXPECT_TRUE(FrameProfile::takeWorst().empty());
}
