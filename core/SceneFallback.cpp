/*
 * Handles scenes that the scene manager cannot show. install() stores the title and boot scenes in
 * one shared Settings, then sets the manager's two hooks, which both end in sceneFailed; that
 * either loads the title or asks the engine to quit.
 */
#include "core/SceneFallback.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

namespace {

struct Settings {
    std::string title;
    std::vector<std::string> bootChain;
};

constexpr const char* kMissing = "it is not in this build";

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace

void SceneFallback::install(const std::string& titleScene, std::vector<std::string> bootChain) {
    settings() = {titleScene, std::move(bootChain)};
    engine::SceneManager::onMissingScene = [](const std::string& name) { sceneFailed(name, kMissing); };
    engine::SceneManager::onRefusedScene = sceneFailed;
}

void SceneFallback::uninstall() {
    engine::SceneManager::onMissingScene = nullptr;
    engine::SceneManager::onRefusedScene = nullptr;
}

void SceneFallback::sceneFailed(const std::string& name, const std::string& reason) {
    // Nothing is running yet: the caller that asked for the first scene reports it.
    if (engine::SceneManager::sceneCount() == 0) return;
    const Settings& s = settings();
    const bool onTheWayToTheTitle =
        name == s.title || std::find(s.bootChain.begin(), s.bootChain.end(), name) != s.bootChain.end();
    // Loading a title that itself fails would bring control back here again, so a failure on the
    // boot chain, or an unknown title, ends the game instead.
    if (onTheWayToTheTitle || s.title.empty() || !engine::SceneManager::exists(s.title)) {
        engine::log::error("The game cannot go on: scene '" + name + "' cannot be shown (" + reason + ")");
        engine::Engine::requestQuit(kNothingToShow);
        return;
    }
    // Compares the text itself, so the missing-scene hook must keep passing kMissing unchanged.
    if (reason == kMissing) {
        engine::log::warning("'" + name + "' is not in this build; back to the title");
        Const::sceneNotInBuild = name;  // the title says so
    } else {
        engine::log::warning("Scene '" + name + "' cannot be shown (" + reason + "); back to the title");
    }
    Const::loadNextScene(s.title, true);
}
