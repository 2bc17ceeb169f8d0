#pragma once
// Assets by path relative to the assets folder, loaded once and cached per
// type. Each module registers a loader for its asset types (sprites, clips,
// controllers, prefabs ...). "Resources" are assets under assets/resources/,
// looked up by name without extension.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Assets {
public:
    using RawLoader = std::function<std::shared_ptr<void>(const std::string& path, std::string& error)>;

    /// The assets folder.
    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root);
    /// Finds the assets folder: explicit, RIVERBLOOM_ASSETS, ../share/riverbloom/assets beside
    /// the executable, then the source tree. Returns false when none exists.
    bool locate(const std::string& explicitDir, const std::filesystem::path& executable);

    std::filesystem::path resolve(const std::string& path) const { return root_ / path; }
    bool exists(const std::string& path) const;
    std::optional<std::string> readText(const std::string& path, std::string* error = nullptr) const;

    /// Registers how to load assets of type T; extensions are tried for resource names.
    template <class T>
    void addLoader(std::function<std::shared_ptr<T>(const std::string& path, std::string& error)> fn,
                   std::vector<std::string> extensions = {}) {
        loaders_[std::type_index(typeid(T))] = {
            [fn](const std::string& p, std::string& e) -> std::shared_ptr<void> { return fn(p, e); },
            std::move(extensions)};
    }
    bool hasLoader(std::type_index type) const { return loaders_.count(type) != 0; }

    /// Loads (or returns the cached) asset; null with `error` set when it cannot.
    std::shared_ptr<void> loadRaw(std::type_index type, const std::string& path, std::string& error);
    template <class T>
    std::shared_ptr<T> load(const std::string& path, std::string& error) {
        return std::static_pointer_cast<T>(loadRaw(std::type_index(typeid(T)), path, error));
    }
    template <class T>
    std::shared_ptr<T> load(const std::string& path) {
        std::string error;
        return load<T>(path, error);
    }

    /// A resource by name ("Languages/English"), trying the loader's extensions under resources/.
    template <class T>
    std::shared_ptr<T> resource(const std::string& name, std::string* error = nullptr) {
        return std::static_pointer_cast<T>(resourceRaw(std::type_index(typeid(T)), name, error));
    }
    std::shared_ptr<void> resourceRaw(std::type_index type, const std::string& name, std::string* error);

    /// False (with `error`) for a path data may not name: empty, absolute or leading out of the folder.
    static bool checkDataPath(const std::string& path, std::string& error);

    /// Makes an asset built by code (or a test) loadable by data under `path`.
    template <class T>
    void put(const std::string& path, std::shared_ptr<T> asset) {
        cache_[std::make_pair(std::type_index(typeid(T)), path)] = std::move(asset);
    }

    void clearCache() { cache_.clear(); }
    /// Assets of this type leave the cache once nothing else holds them (see releaseUnused).
    void setReleasable(std::type_index type) { releasable_.insert(type); }
    /// Drops cached assets of releasable types that only the cache still holds (after a scene
    /// unloads), including ones that were held only by other released assets.
    void releaseUnused();

private:
    struct Loader {
        RawLoader fn;
        std::vector<std::string> extensions;
    };
    std::filesystem::path root_;
    std::map<std::type_index, Loader> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::set<std::type_index> releasable_;
};

Assets& assets();

/// A text file as an asset (.txt, .json).
struct TextAsset {
    std::string text;
};

}  // namespace engine
