/*
 * Finds the assets folder, then loads and caches assets by type and relative path. Resource names
 * are turned into paths and go through the same loadRaw as direct loads, which asks the cache
 * first and then the loader registered for the type. The root and the loaders therefore have to be
 * in place before the first load.
 */
#include "engine/data/Assets.hpp"

#include <cstdlib>

#include "engine/data/Files.hpp"

namespace engine {

Assets& assets() {
    static Assets a;
    return a;
}

// Cache keys hold relative paths only, so entries from the old root would otherwise be served for
// the new one. Assets added with put are dropped as well.
void Assets::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    cache_.clear();
}

bool Assets::locate(const std::string& explicitDir, const std::filesystem::path& executable) {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    // An explicit folder is the sole candidate: if it is missing, the search fails instead of
    // falling back to another.
    if (!explicitDir.empty()) {
        candidates.emplace_back(explicitDir);
    } else {
        if (const char* env = std::getenv("RIVERBLOOM_ASSETS"); env && *env) candidates.emplace_back(env);
        if (!executable.empty())
            candidates.push_back(executable.parent_path() / ".." / "share" / "riverbloom" / "assets");
        candidates.emplace_back(RB_SOURCE_ASSETS);
    }
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_directory(c, ec)) {
            setRoot(fs::weakly_canonical(c, ec));
            return true;
        }
        if (!explicitDir.empty()) return false;
    }
    return false;
}

bool Assets::exists(const std::string& path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(resolve(path), ec);
}

std::optional<std::string> Assets::readText(const std::string& path, std::string* error) const {
    return files::readText(resolve(path), error);
}

std::shared_ptr<void> Assets::loadRaw(std::type_index type, const std::string& path, std::string& error) {
    auto key = std::make_pair(type, path);
    // Comes before the checks below, so an asset added with put is found even when its type has no
    // loader.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto lit = loaders_.find(type);
    if (lit == loaders_.end()) {
        error = "no loader for the asset type of '" + path + "'";
        return nullptr;
    }
    if (path.empty()) {
        error = "an asset path must not be empty";
        return nullptr;
    }
    // Matches two dots anywhere, so "a..b.png" is refused too.
    if (path.find("..") != std::string::npos) {
        error = "asset path '" + path.substr(0, 200) + "' leaves the assets folder";
        return nullptr;
    }
    // A folder where a file is meant would reach the image and sound libraries, which do not
    // expect it (SDL_image crashes reading one).
    if (std::error_code ec; std::filesystem::is_directory(resolve(path), ec)) {
        error = "asset path '" + path.substr(0, 200) + "' is a folder, not a file";
        return nullptr;
    }
    std::shared_ptr<void> asset = lit->second.fn(path, error);
    // Failures are not cached; the next call tries the loader again.
    if (asset) cache_[key] = asset;
    return asset;
}

bool Assets::checkDataPath(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "an asset path must not be empty";
        return false;
    }
    // Data names files inside the assets folder only: no way up, no absolute paths
    // (code may still load a file it made itself by its full path).
    if (path.find("..") != std::string::npos || path[0] == '/' || path[0] == '\\' ||
        std::filesystem::path(path).has_root_name()) {
        error = "asset path '" + path.substr(0, 200) + "' leaves the assets folder";
        return false;
    }
    return true;
}

void Assets::releaseUnused() {
    // A released composition lets go of its sprites, which the next pass then finds unused.
    for (bool freed = true; freed;) {
        freed = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means the cache is the last owner. If a sprite is visited before the
            // composition holding it, pass one frees the composition, pass two the sprite, and
            // pass three finds nothing and ends the loop.
            if (releasable_.count(it->first.first) != 0 && it->second.use_count() == 1) {
                it = cache_.erase(it);
                freed = true;
            } else {
                ++it;
            }
        }
    }
}

std::shared_ptr<void> Assets::resourceRaw(std::type_index type, const std::string& name, std::string* error) {
    auto lit = loaders_.find(type);
    std::string err;
    if (lit != loaders_.end()) {
        std::vector<std::string> exts = lit->second.extensions;
        // The bare name goes first, so a name that already carries its extension works.
        exts.insert(exts.begin(), "");
        for (const std::string& ext : exts) {
            std::string path = "resources/" + name + ext;
            if (!exists(path)) continue;
            if (auto a = loadRaw(type, path, err)) return a;
            // The first file that exists decides: if it fails to load, its error is reported and
            // no further extension is tried.
            break;
        }
    }
    if (error) *error = err.empty() ? "no resource '" + name + "'" : err;
    return nullptr;
}

}  // namespace engine
