// Every shipped data file loads and validates: scenes, prefabs, resources,
// synth patches, animator controllers and clips, movies. Every scene also runs
// for a few seconds without an error line.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Sprite.hpp"
#include "menus/MenuConfirmController.hpp"

namespace fs = std::filesystem;

namespace {

class AssetsTest : public ::testing::Test {
protected:
    static fs::path dataFolder() {
        return fs::temp_directory_path() / ("rb-assets-" + std::to_string(::getpid()));
    }
    static void SetUpTestSuite() {
        engine::Paths::init(dataFolder().string());
        engine::assets().locate("", "");
        app::registerAll();
        engine::log::setEchoLevel(engine::LogLevel::Warning);
    }
    static void TearDownTestSuite() { fs::remove_all(dataFolder()); }
    void SetUp() override {
        engine::Engine::reset();
        app::resetForTests();
    }
    void TearDown() override { engine::Engine::reset(); }

    /// Asset paths (relative to assets/) of the files under a folder with one of the endings.
    static std::vector<std::string> files(const std::string& folder,
                                          const std::vector<std::string>& endings) {
        std::vector<std::string> out;
        fs::path root = engine::assets().root();
        if (!fs::exists(root / folder)) return out;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            if (!e.is_regular_file()) continue;
            std::string rel = fs::relative(e.path(), root).generic_string();
            for (const std::string& end : endings)
                if (rel.ends_with(end)) out.push_back(rel);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(AssetsTest, EveryPrefabBuilds) {
    std::vector<std::string> prefabs = files("prefabs", {".json"});
    for (const std::string& p : files("resources", {".json"})) {
        auto text = engine::assets().readText(p);
        if (text && text->find("\"object\"") != std::string::npos) prefabs.push_back(p);
    }
    for (const std::string& path : prefabs) {
        SCOPED_TRACE(path);
        engine::log::Capture logs;
        engine::SceneManager::CreateScene("prefab-check");
        std::string error;
        auto prefab = engine::assets().load<engine::Prefab>(path, error);
        ASSERT_TRUE(prefab) << error;
        // References into the scene ("/Canvas/...") can only resolve inside a scene; the scene
        // test checks them there.
        for (const std::string& e : engine::validatePrefab(*prefab))
            if (e.find("no object at '/") == std::string::npos) ADD_FAILURE() << e;
        engine::Engine::reset();
    }
}

TEST_F(AssetsTest, EverySynthPatchRenders) {
    for (const std::string& path : files("audio", {".json"})) {
        SCOPED_TRACE(path);
        std::string error;
        auto clip = engine::assets().load<engine::AudioClip>(path, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->length(), 0.0f);
    }
}

// A flower opens over the music; at full volume the chime alone must leave room for it.
TEST_F(AssetsTest, TheBlossomChimesLeaveHeadroomOverTheMusic) {
    for (const char* path : {"audio/level_blossom.json", "audio/blossom_chime.json"}) {
        SCOPED_TRACE(path);
        std::string error;
        auto clip = engine::assets().load<engine::AudioClip>(path, error);
        ASSERT_TRUE(clip) << error;
        const float dbfs = 20.0f * std::log10(static_cast<float>(clip->pcm().peak()) / 32767.0f);
        EXPECT_LE(dbfs, -5.0f);
    }
}

TEST_F(AssetsTest, EveryAnimationAssetLoads) {
    for (const std::string& path : files("anim", {".controller.json"})) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_TRUE(engine::assets().load<engine::AnimatorController>(path, error)) << error;
    }
    for (const std::string& path : files("anim", {".clip.json"})) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_TRUE(engine::assets().load<engine::AnimationClip>(path, error)) << error;
    }
}

// The prompts swap these in by name; a missing one would leave the scene's placeholder picture.
TEST_F(AssetsTest, EveryPlatformPictureTheMenusAskForIsShipped) {
    for (const char* name : {"button_o", "ui_b1", "ui_close", "ui_sound"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_TRUE(engine::assets().resource<engine::Sprite>(Const::getPlatformString(name), &error))
            << error;
    }
}

TEST_F(AssetsTest, EverySceneLoadsAndRunsWithoutAnErrorLine) {
    for (const std::string& path : files("scenes", {".json"})) {
        std::string name = fs::path(path).stem().string();
        SCOPED_TRACE(name);
        engine::Engine::reset();
        app::resetForTests();
        engine::log::Capture logs;
        Const::OnBeforeSceneLoadRuntimeMethod();
        ASSERT_NE(engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive), nullptr)
            << (logs.errors().empty() ? "" : logs.errors()[0]);
        for (int i = 0; i < 150; ++i) engine::Engine::frame(1.0f / 30.0f);
        std::vector<std::string> errors;
        for (const std::string& e : logs.errors())
            // A fresh data folder has no save yet; scenes that lead on may ask for scenes still to come.
            if (e.find("Load exception:") == std::string::npos &&
                e.find("does not exist") == std::string::npos)
                errors.push_back(e);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

// The pause dialogs build themselves when first shown, before their answers have laid themselves
// out: the highlight must still start on the focused answer, not in the middle of the dialog.
TEST_F(AssetsTest, PauseDialogsOpenWithTheHighlightOnTheirAnswer) {
    engine::Engine::reset();
    app::resetForTests();
    Const::OnBeforeSceneLoadRuntimeMethod();
    ASSERT_NE(engine::SceneManager::LoadScene("level1_part1", engine::LoadSceneMode::Additive), nullptr);
    engine::Engine::frame(1.0f / 30.0f);
    engine::Object* pauseMenu = engine::Object::Find("Canvas/PauseMenu");
    ASSERT_TRUE(pauseMenu);
    for (const char* name : {"Restart", "Exit"}) {
        SCOPED_TRACE(name);
        engine::Transform* t = pauseMenu->transform().find(name);
        ASSERT_TRUE(t);
        t->gameObject().SetActive(true);
        auto* dialog = t->gameObject().GetComponentInChildren<MenuConfirmController>(true);
        ASSERT_TRUE(dialog && dialog->focusBack);
        engine::Object* answer = dialog->nodes.at(static_cast<size_t>(dialog->currentIndex)).get();
        ASSERT_TRUE(answer);
        EXPECT_EQ(dialog->focusBack->transform().position().x, answer->transform().position().x);
        EXPECT_EQ(dialog->focusBack->transform().position().y, answer->transform().position().y);
    }
}

}  // namespace
