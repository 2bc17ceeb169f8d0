/*
 * Two components that start a scene load by themselves, replacing the loaded scenes; one waits 2.5
 * seconds first.
 */
#include "core/DebugLoader.hpp"

#include "core/Const.hpp"
#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"

void DebugLoader::Start() {
    // Copied so the delayed call does not depend on this component still existing.
    std::string name = sceneName;
    engine::tween::delayedCall(
        2.5f, [name] { engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single); });
}

void Loading::Start() {
    engine::SceneManager::LoadSceneAsync(Const::nextSceneName, engine::LoadSceneMode::Single);
}
