#pragma once
// Scenes and prefabs from JSON (assets/scenes/NAME.json, prefab files with
// one "object"). Loading validates everything and refuses a broken file as a
// whole, with the file and the JSON path in the message.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/data/Reflect.hpp"

namespace engine {

/// A prefab asset: one object description, instantiated on demand.
struct Prefab {
    std::string path;
    std::shared_ptr<const json> object;
};

/// Builds a scene from a JSON document; null with `error` ("file: /json/path: message").
std::unique_ptr<Scene> buildScene(const json& doc, const std::string& sceneName, const std::string& file,
                                  std::string& error);
/// Builds the scene assets/scenes/<name>.json.
std::unique_ptr<Scene> loadSceneFile(const std::string& name, std::string& error);

/// Creates a prefab's objects in the active scene (or under parent), awake if active.
Object* instantiate(const Prefab& prefab, Transform* parent = nullptr, std::optional<Vec3> position = {},
                    std::optional<float> rotation = {});
/// Builds a prefab without keeping it and returns every error (empty when it is sound).
std::vector<std::string> validatePrefab(const Prefab& prefab);
/// Creates a prefab's objects as a root of the given scene.
Object* instantiateInto(const Prefab& prefab, Scene& scene);
/// A copy of an object built from data (a scene object or a prefab instance).
Object* instantiate(const Object& original, Transform* parent = nullptr, std::optional<Vec3> position = {},
                    std::optional<float> rotation = {});

/// Called with every root of a scene built from data, after its references are resolved and
/// before it wakes: a layer settles there what it derives from the fields (the UI lays out its
/// rects, so a behaviour's Awake reads real positions, inactive objects included).
/// A hook of the same name replaces the earlier one.
void addBuiltHook(const std::string& name, std::function<void(Object& root)> hook);

/// Installs the scene loader, the prefab and text asset loaders, and the type hooks.
void installDataLayer();

/// Layers by name (32 slots; the game names its own).
struct Layers {
    static int nameToLayer(const std::string& name);
    static std::string layerToName(int layer);
    static void define(int layer, const std::string& name);
    /// A bit mask of the named layers.
    static uint32_t mask(std::initializer_list<std::string> names);
};

}  // namespace engine
