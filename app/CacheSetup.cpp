#include "app/CacheSetup.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/data/DiskCache.hpp"
#include "engine/data/Files.hpp"

namespace app {

namespace fs = std::filesystem;

void startDiskCache() {
    // Entries depend on the code that made them as much as on their sources: a new build
    // starts afresh, and the entries of the build before it are no use to anyone.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::string build = "build-" RB_VERSION;
    if (!ec) {
        auto size = fs::file_size(exe, ec);
        auto stamp = fs::last_write_time(exe, ec).time_since_epoch().count();
        if (!ec) build += "-" + std::to_string(size) + "-" + std::to_string(stamp);
    }
    fs::path root = engine::Paths::cachePath();
    std::vector<fs::path> older;
    for (const auto& entry : fs::directory_iterator(root, ec))
        if (entry.is_directory() && entry.path().filename().string().rfind("build-", 0) == 0 &&
            entry.path().filename() != build)
            older.push_back(entry.path());
    for (const fs::path& dir : older) fs::remove_all(dir, ec);
    if (!engine::Paths::ensure(root / build)) return;
    engine::DiskCache::enable(root / build, build);
    engine::log::info("Cache: " + (root / build).string());
}

}  // namespace app
