/*
 * Swaps one scene for another while the director's own root scene stays loaded. Start registers
 * the director in Const, and loadScene then runs each change as a coroutine: unload the old scene,
 * wait for the end of the frame, load the next one additively and make it active. The director's
 * white camera covers the gap between the two.
 */
#include "core/Director.hpp"

#include "core/BuildSettingsLoader.hpp"
#include "core/Const.hpp"
#include "core/SplashController.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/Device.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/TweenManager.hpp"

void Director::Start() {
    engine::device::setKeepAwake(true);
    Const::director = this;
    firstSceneName = BuildSettingsLoader::LS().firstSceneName;
    // One scene means the director's own is alone, as at a normal start. When it was added to a
    // running scene, the caller's pending request picks the next scene instead.
    if (engine::SceneManager::sceneCount() == 1 && !firstSceneName.empty()) {
        loadScene(firstSceneName);
        if (firstSceneName == "Logo0") {
            std::string error;
            if (auto splash = engine::assets().resource<engine::Prefab>("splash", &error)) {
                if (engine::Object* o = engine::instantiate(*splash, nullptr, engine::Vec3{0, 0, 0}))
                    o->setName("splash");
            } else {
                engine::log::warning("no splash resource: " + error);
            }
        }
    }
}

void Director::OnDestroy() {
    // Clears the pointer only if it is still this one, so a director registered later is not lost.
    if (Const::director == this) Const::director = nullptr;
}

void Director::loadScene(const std::string& nextSceneName) { StartCoroutine(switchTo(nextSceneName)); }

// Takes the name by value because the coroutine outlives the caller's string.
engine::Routine Director::switchTo(std::string next) {
    switching_ = true;
    engine::Scene* root = engine::SceneManager::GetSceneByName(rootSceneName);
    engine::Scene* old = engine::SceneManager::GetActiveScene();
    // On the first load the root itself is active, so there is nothing to unload.
    if (old && old != root) {
        if (root) engine::SceneManager::SetActiveScene(root);
        if (engine::Camera* cam = directorCam.get()) {
            cam->backgroundColor = engine::Color(1, 1, 1, 1);
            cam->setEnabled(true);
        }
        std::string oldName = old->name();
        if (oldName == "Logo0")
            if (engine::Object* splash = engine::Object::Find("splash")) engine::Object::Destroy(splash);
        // Looked up before the unload, which may take the controller with it.
        bool hadSplash = engine::findObjectOfType<SplashController>(true) != nullptr;
        // Every tween dies with the old scene: give them all one id and kill that id.
        for (engine::Tween& t : engine::tween::playing()) t.setId(-1);
        for (engine::Tween& t : engine::tween::paused()) t.setId(-1);
        engine::tween::killById(-1);
        engine::SceneManager::UnloadSceneAsync(old);
        if (hadSplash && next == "LogoScene") engine::assets().clearCache();
        // The slow-motion tween was just killed with the rest, which would leave time at whatever
        // scale it had reached.
        Const::endSlowMoments();
    }
    co_await engine::endOfFrame();

    auto op = engine::SceneManager::LoadSceneAsync(next, engine::LoadSceneMode::Additive);
    // Activation is held back until loading reaches 0.9; the second loop then waits for the rest.
    op->allowSceneActivation = false;
    while (!op->isDone && op->progress < 0.9f) co_await engine::nextFrame();
    op->allowSceneActivation = true;
    while (!op->isDone && op->progress < 0.99999f) co_await engine::nextFrame();
    if (engine::Scene* s = engine::SceneManager::GetSceneByName(next))
        engine::SceneManager::SetActiveScene(s);
    // Switched off only after the new scene has been made active, so the white cover stays up
    // through the load.
    if (engine::Camera* cam = directorCam.get()) cam->setEnabled(false);
    switching_ = false;
}
