#pragma once
// Whole-file reads and atomic whole-file writes, and the folders the game
// keeps its files in.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

std::optional<std::vector<uint8_t>> readAll(const std::filesystem::path& path, std::string* error = nullptr);
std::optional<std::string> readText(const std::filesystem::path& path, std::string* error = nullptr);
/// Writes to a temporary file beside the target, flushes it to disk and renames it
/// over the target, so a crash leaves the old file or the new one, never a torn one.
bool writeAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                 std::string* error = nullptr);
bool writeAtomic(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

}  // namespace engine::files

namespace engine {

/// Where the game's own files live (see the README: XDG folders, or one --data-dir).
class Paths {
public:
    /// Reads RIVERBLOOM_DATA_DIR and the XDG variables; dataDir (from --data-dir) wins.
    static void init(const std::string& dataDir = {});
    /// Save data (save.dat).
    static std::filesystem::path persistentDataPath();
    /// Player settings.
    static std::filesystem::path configPath();
    /// Logs.
    static std::filesystem::path logPath();
    /// Files the game can make again (rendered sounds, rasterised pictures):
    /// $XDG_CACHE_HOME/riverbloom, or a "cache" folder inside the one data folder.
    static std::filesystem::path cachePath();
    /// assets/streaming/ of the assets folder.
    static std::filesystem::path streamingAssetsPath();
    /// Creates a folder (and parents) if missing; false with a log line when it cannot.
    static bool ensure(const std::filesystem::path& dir);
};

}  // namespace engine
