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

namespace engine {

/// Makes one asset a scene names ready ahead of its load, from any thread; returns what must
/// stay alive until the scene is built, or null when the path is not its kind.
using AssetPreparer = std::function<std::shared_ptr<void>(const std::string& path)>;
/// A preparer of the same name replaces the earlier one.
void addAssetPreparer(const std::string& name, AssetPreparer preparer);

/// The worker's part of loading scenes/<name>.json (see SceneManager::setPreparer).
std::shared_ptr<void> prepareScene(const std::string& name, const std::atomic<bool>& cancelled);

/// The scene file a worker parsed for `name`, if the file still reads `text`; else null.
std::shared_ptr<const nlohmann::json> preparedSceneDocument(const std::string& name, const std::string& text);

}  // namespace engine
