/*
 * Gives each test a freshly reset engine with one scene named Test, and resets the engine again
 * when it ends.
 */
#include "support/EngineTest.hpp"

namespace testing_support {

void EngineTest::SetUp() {
    engine::Engine::reset();
    engine::log::setEchoLevel(engine::LogLevel::Warning);
    scene_ = engine::SceneManager::CreateScene("Test");
}

void EngineTest::TearDown() { engine::Engine::reset(); }

void EngineTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::Engine::frame(dt);
}

}  // namespace testing_support
