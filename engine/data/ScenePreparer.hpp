#pragma once
// The part of a scene load that may run on a worker thread while the current scene plays on:
// the scene file is read and parsed, the data files it names (prefabs, controllers, clips)
// are followed, and every picture and sound they name is made into its cache, so the build on
// the main thread finds them all warm. Nothing here touches objects, scenes or the renderer.

#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

/// Makes one asset a scene names ready ahead of its load, from any thread; returns what must
/// stay alive until the scene is built, or null when the path is not its kind.
using AssetPreparer = std::function<std::shared_ptr<void>(const std::string& path)>;
/// The main thread's part for one prepared asset (a texture, say), once the worker is done.
using AssetFinisher = std::function<void(const std::shared_ptr<void>& asset)>;
/// A preparer of the same name replaces the earlier one.
void addAssetPreparer(const std::string& name, AssetPreparer preparer, AssetFinisher finisher = {});

/// The worker's part of loading scenes/<name>.json (see SceneManager::setPreparer).
std::shared_ptr<void> prepareScene(const std::string& name, const std::atomic<bool>& cancelled);

/// The same for files named outright ("scenes/Logo0.json", "resources/splash.json"): what they
/// name is made ready and held by the result.
std::shared_ptr<void> prepareFiles(const std::vector<std::string>& paths, const std::atomic<bool>& cancelled);

/// Finishes the prepared assets on the main thread until the budget is spent; true when all are.
bool finishPreparedScene(const std::shared_ptr<void>& prepared, double budgetMilliseconds);

/// The scene file a worker parsed for `name`, if the file still reads `text`; else null.
std::shared_ptr<const nlohmann::json> preparedSceneDocument(const std::string& name, const std::string& text);

}  // namespace engine
