// The boot and scene flow with the shipped scenes: the director's first switch,
// the title's single switch once the save is loaded, scene changes started from a
// level scene without a director, and the splash's language rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "core/Director.hpp"
#include "core/MusicCrossfade.hpp"
#include "core/SceneFallback.hpp"
#include "core/SplashController.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/Inject.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "input/InputUpdater.hpp"
#include "input/MenuInput.hpp"

namespace fs = std::filesystem;

namespace {

class BootFlow : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = fs::temp_directory_path() / ("rb-boot-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        engine::Paths::init(data_.string());
        engine::assets().locate("", "");
        app::registerAll();
        engine::Engine::reset();
        app::resetForTests();
        engine::log::setEchoLevel(engine::LogLevel::Error);
        asked_.clear();
        engine::SceneManager::onMissingScene = [this](const std::string& n) { asked_.push_back(n); };
    }
    void TearDown() override {
        engine::installDataLayer();  // the shipped scenes again, after a test that refused one
        engine::SceneManager::onMissingScene = nullptr;
        engine::device::setSystemLanguage(engine::SystemLanguage::Unknown);
        engine::Engine::reset();
        fs::remove_all(data_);
    }
    void start(const std::string& scene) {
        Const::OnBeforeSceneLoadRuntimeMethod();
        ASSERT_NE(engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive), nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::frame(1.0f / 30.0f);
    }
    /// Runs until the named scene is active, at most `limit` frames; the frames it took.
    int until(const std::string& scene, int limit) {
        for (int i = 0; i < limit; ++i) {
            engine::Scene* s = engine::SceneManager::GetActiveScene();
            if (s && s->name() == scene) return i;
            frames(1);
        }
        return -1;
    }
    fs::path data_;
    std::vector<std::string> asked_;
    engine::log::Capture logs;
};

TEST_F(BootFlow, FromTheRootSceneToTheTitleAndOnAtTheFirstInput) {
    start("DirectorScene");
    EXPECT_TRUE(logs.contains("Before scene loaded"));
    EXPECT_TRUE(logs.contains("Version 0.1.0"));
    int logo = until("Logo0", 30);
    ASSERT_GE(logo, 0);
    EXPECT_NE(engine::Object::Find("splash"), nullptr);
    int title = until("LogoScene", 200);
    ASSERT_GE(title, 0);
    EXPECT_EQ(engine::Object::Find("splash"), nullptr);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);  // the root stays, the logo went
    frames(30);
    EXPECT_EQ(logs.count("Load exception:"), 1);
    EXPECT_TRUE(Const::isSaveLoaded);
    EXPECT_TRUE(asked_.empty());

    // The first key press asks for the title menu, once.
    engine::input::inject::keyDown("Space");
    frames(1);
    engine::input::inject::keyUp("Space");
    frames(5);
    engine::input::inject::keyDown("Space");
    frames(1);
    engine::input::inject::keyUp("Space");
    frames(60);
    if (engine::SceneManager::exists("LevelSelectScene2")) {
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "LevelSelectScene2");
    } else {
        EXPECT_EQ(asked_, (std::vector<std::string>{"LevelSelectScene2"}));
    }
}

TEST_F(BootFlow, TheTitleIgnoresInputUntilTheSaveIsLoaded) {
    start("LogoScene");
    // The manager wakes with the scene and loads the save at once; undo that to hold the gate.
    Const::isSaveLoaded = false;
    engine::input::inject::keyDown("Space");
    frames(2);
    engine::input::inject::keyUp("Space");
    frames(40);
    EXPECT_EQ(Const::nextSceneName, "");
    Const::isSaveLoaded = true;
    engine::input::inject::keyDown("Return");
    frames(2);
    engine::input::inject::keyUp("Return");
    frames(2);
    engine::input::inject::keyDown("Return");
    frames(2);
    engine::input::inject::keyUp("Return");
    frames(60);
    EXPECT_EQ(Const::nextSceneName, "LevelSelectScene2");
    // Without a director (started from the title) the root scene came in to do the switch.
    EXPECT_NE(engine::SceneManager::GetSceneByName("DirectorScene"), nullptr);
}

// "Press any key" comes up gently within a second, so a new player is not left waiting with
// nothing to do, and its pulse never takes it out of sight.
TEST_F(BootFlow, TheTitlePromptShowsWithinASecond) {
    start("LogoScene");
    engine::Object* prompt = engine::Object::Find("Canvas/Prompt");
    ASSERT_NE(prompt, nullptr);
    auto* group = prompt->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    frames(2);
    EXPECT_LT(group->alpha, 0.5f) << "it fades in rather than popping up";
    frames(28);
    EXPECT_GT(group->alpha, 0.9f) << "one second after the title";
    float lowest = 1;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        lowest = std::min(lowest, group->alpha);
    }
    EXPECT_GT(lowest, 0.3f);
}

// A player without a keyboard leaves the title too: a tap, or a click of the mouse.
TEST_F(BootFlow, TheTitleLeavesOnATapOrAClick) {
    struct Case {
        const char* name;
        void (*press)(bool down);
    };
    const Case cases[] = {
        {"click",
         [](bool down) {
             engine::input::inject::mousePosition({960, 400});
             down ? engine::input::inject::keyDown("Mouse0") : engine::input::inject::keyUp("Mouse0");
         }},
        {"tap",
         [](bool down) {
             engine::input::inject::touch(0, {960, 400},
                                          down ? engine::TouchPhase::Began : engine::TouchPhase::Ended);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::reset();
        Const::resetForTests();
        MenuInput::resetForTests();
        engine::input::reset();
        start("LogoScene");
        frames(30);
        ASSERT_TRUE(Const::isSaveLoaded);
        c.press(true);
        frames(2);
        c.press(false);
        frames(60);
        EXPECT_EQ(Const::nextSceneName, "LevelSelectScene2");
    }
}

TEST_F(BootFlow, ALevelSceneStartedDirectlyStillSwitchesThroughTheDirector) {
    start("level1_part1");
    frames(10);
    EXPECT_EQ(Const::director, nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* pump = camera->GetComponent<InputUpdater>();
    ASSERT_NE(pump, nullptr);
    Const::loadNextScene("level1_part2", false);
    EXPECT_FALSE(pump->enabled()) << "input is cut off from the scene being left";
    frames(1);
    ASSERT_NE(engine::SceneManager::GetSceneByName("DirectorScene"), nullptr);
    // Two scenes were loaded when the director started: it does not load its first scene.
    int reached = until("level1_part2", 120);
    ASSERT_GE(reached, 25) << "the white fade takes a second of real time";
    EXPECT_EQ(engine::SceneManager::GetSceneByName("level1_part1"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Logo0"), nullptr);
}

TEST_F(BootFlow, ASceneChangeClosesEveryOpenSlowMoment) {
    start("level1_part1");
    frames(10);
    // Two moments open (a stare over a blossom) when the level ends.
    Const::slowDown(0.1f, 0.1f);
    Const::slowDown(0.1f, 0.1f);
    frames(10);
    ASSERT_NEAR(engine::Time::fixedDeltaTime, 0.1f / 60, 1e-6);
    Const::loadNextScene("level1_part2", false);
    ASSERT_GE(until("level1_part2", 150), 0);
    EXPECT_EQ(Const::slowCount, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    EXPECT_NEAR(engine::Time::fixedDeltaTime, 1.0f / 60, 1e-7)
        << "the physics step comes back with the time scale";
    // The next moment of the new scene opens and closes normally.
    Const::slowDown(0.1f, 0.5f);
    Const::speedUp(0.1f, 1);
    frames(10);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
}

// The music never falls into silence at a scene change: the leaving scene's fades out under the
// next scene's as it fades in.
TEST_F(BootFlow, MusicCrossfadesAcrossASceneChange) {
    start("level1_part2");
    frames(30);
    auto playing = [](const char* name) -> float {
        engine::Object* o = engine::Object::Find(name);
        auto* source = o ? o->GetComponent<engine::AudioSource>() : nullptr;
        return source && source->isPlaying() ? source->volume : 0.0f;
    };
    ASSERT_GT(playing("BGM"), 0.0f) << "the part has music";
    Const::loadNextScene("level1_part3", false);
    float quietest = 1;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        quietest = std::min(quietest, std::max(playing("BGM"), playing(MusicCrossfade::kCarriedName)));
    }
    ASSERT_NE(engine::SceneManager::GetSceneByName("level1_part3"), nullptr);
    EXPECT_GT(quietest, 0.05f) << "no silence during the change";
    frames(60);
    EXPECT_EQ(engine::Object::Find(MusicCrossfade::kCarriedName), nullptr) << "the carried music is gone";
    EXPECT_GT(playing("BGM"), 0.3f) << "the next music plays at its own level";
}

TEST_F(BootFlow, SplashFollowsTheSystemLanguage) {
    struct Case {
        const char* name;
        engine::SystemLanguage language;
        bool onlyForChinese;
        const char* cnNext;
        float waitFrames;  // frames before the switch starts, about
        const char* target;
    };
    const Case cases[] = {
        {"plain splash waits", engine::SystemLanguage::English, false, "", 90, "LogoScene"},
        {"Chinese-only splash on another system goes at once", engine::SystemLanguage::English, true, "", 0,
         "LogoScene"},
        {"Chinese Simplified system takes the Chinese scene", engine::SystemLanguage::ChineseSimplified, true,
         "TapTapScene", 90, "TapTapScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::reset();
        app::resetForTests();
        engine::device::setSystemLanguage(c.language);
        engine::Scene* s = engine::SceneManager::CreateScene("splash-test");
        engine::Object* o = engine::Object::create("Splash", s);
        o->SetActive(false);
        auto& splash = o->AddComponent<SplashController>();
        splash.waitTime = 3;
        splash.nextScene = "LogoScene";
        splash.cnNextScene = c.cnNext;
        splash.onlyForChinese = c.onlyForChinese;
        o->SetActive(true);
        asked_.clear();
        int frame = 0;
        for (; frame < 150 && Const::nextSceneName.empty() && asked_.empty(); ++frame) frames(1);
        // No camera mask here, so the name is handed over as soon as the wait ends; a scene this
        // build lacks is answered at once instead.
        EXPECT_NEAR(frame, c.waitFrames, 4);
        EXPECT_EQ(asked_.empty() ? Const::nextSceneName : asked_.back(), c.target);
    }
}

}  // namespace

namespace {

// The shipped scenes, except that `refused` is refused as broken data would be.
void refuseScene(const std::string& refused) {
    engine::SceneManager::setLoader(
        [refused](const std::string& name, std::string& error) -> std::unique_ptr<engine::Scene> {
            if (name == refused) {
                error = "scenes/" + name +
                        ".json: /objects/0/components/0/speed: the number 1e+300 is out of range";
                return nullptr;
            }
            return engine::loadSceneFile(name, error);
        },
        [](const std::string& name) { return engine::assets().exists("scenes/" + name + ".json"); });
}

TEST_F(BootFlow, RefusedAndMissingScenesGoBackToTheTitleWithTheReason) {
    struct Case {
        const char* scene;
        const char* logged;
    };
    const Case cases[] = {
        {"level1_part1",
         "Scene 'level1_part1' cannot be shown (scenes/level1_part1.json: /objects/0/components/0/speed"},
        {"level77", "'level77' is not in this build; back to the title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        refuseScene("level1_part1");
        SceneFallback::install("LevelSelectScene2", {"DirectorScene", "Logo0", "LogoScene"});
        start("DirectorScene");
        ASSERT_GE(until("LogoScene", 300), 0);
        ASSERT_NE(Const::director, nullptr);
        Const::director->loadScene(c.scene);
        EXPECT_GE(until("LevelSelectScene2", 300), 0) << "back at the title";
        EXPECT_TRUE(logs.contains(c.logged));
        EXPECT_FALSE(engine::Engine::quitRequested());
        SceneFallback::uninstall();
    }
}

TEST_F(BootFlow, ABrokenTitleSceneAtBootEndsWithAClearMessageAndStatusTwo) {
    refuseScene("LogoScene");
    SceneFallback::install("LevelSelectScene2", {"DirectorScene", "Logo0", "LogoScene"});
    start("DirectorScene");
    for (int i = 0; i < 400 && !engine::Engine::quitRequested(); ++i) frames(1);
    SceneFallback::uninstall();
    EXPECT_TRUE(engine::Engine::quitRequested()) << "no black screen waiting forever";
    EXPECT_EQ(engine::Engine::exitCode(), SceneFallback::kNothingToShow);
    EXPECT_TRUE(logs.contains(
        "The game cannot go on: scene 'LogoScene' cannot be shown (scenes/LogoScene.json: /objects/0"));
}

}  // namespace
