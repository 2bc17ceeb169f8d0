// The autopilot crosses the mechanics showcase from one side to the other without
// dying: round the black fish's watch, past the shock area, through the blinking
// barrier and the fires when they are out, and through each gate once it opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "fish/FishController.hpp"

namespace fs = std::filesystem;

namespace {

class ShowcaseCrossing : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ShowcaseCrossing, TheAutopilotReachesTheExitAlive) {
    fs::path data = fs::temp_directory_path() / ("rb-showcase-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app_test::freshSession();
    app::Options o;
    o.scene = "mechanics_showcase";
    o.headless = true;
    o.autoplay = true;
    o.seed = GetParam();
    o.frames = 30 * 120;  // a bound: the crossing takes well under a minute
    o.dataDir = data.string();
    int deaths = 0;
    float furthest = 0;
    bool crossed = false;
    engine::Engine::addHook(engine::FramePhase::EndOfFrame, "showcase-watch", [&] {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        if (s && s->name() == "LevelSelectScene2") {
            crossed = true;
            engine::Engine::requestQuit(0);
            return;
        }
        engine::Object* fish = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");
        auto* main = fish ? fish->GetComponent<FishController>() : nullptr;
        if (!main) return;
        deaths = std::max(deaths, main->deadCount);
        furthest = std::max(furthest, fish->transform().position().x);
    });
    engine::log::Capture logs;
    int code = app::run(o, "");
    engine::Engine::removeHook("showcase-watch");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(crossed) << "got as far as x = " << furthest;
    EXPECT_EQ(deaths, 0);
    for (const std::string& e : logs.errors())
        EXPECT_NE(e.find("Load exception:"), std::string::npos) << e;  // a fresh folder has no save
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShowcaseCrossing, ::testing::Values(11u, 23u, 42u));

}  // namespace
