/*
 * Reads whole files into memory, replaces files in one atomic step, and works out which folders
 * the game uses. readAll does the reading and readText only converts its bytes; both writeAtomic
 * forms end in the one that takes bytes. Failures come back as an empty optional or false, with
 * the reason in the caller's string when one was passed. The folder getters share one lazily
 * filled PathState, so a folder chosen by the caller has to reach Paths::init before the first
 * getter runs, or the environment decides.
 */
#include "engine/data/Files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"

namespace engine::files {

std::optional<std::vector<uint8_t>> readAll(const std::filesystem::path& path, std::string* error) {
    // A folder opens like a file here and only fails (with an exception) once read.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = "cannot read '" + path.string() + "': it is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open '" + path.string() + "': " + std::strerror(errno);
        return std::nullopt;
    }
    try {
        // The iterator pair reads to the end without asking for the size first; an empty file
        // gives an empty vector, which is not the same as nullopt.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            if (error) *error = "cannot read '" + path.string() + "'";
            return std::nullopt;
        }
        return bytes;
    } catch (const std::exception& e) {
        if (error) *error = "cannot read '" + path.string() + "': " + e.what();
        return std::nullopt;
    }
}

std::optional<std::string> readText(const std::filesystem::path& path, std::string* error) {
    auto bytes = readAll(path, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool writeAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " '" + path.string() + "': " + std::strerror(errno);
        return false;
    };
    std::random_device rd;
    std::filesystem::path tmp = path;
    // The name keeps the target's folder, "save.dat" becoming something like "save.dat.tmp-4711",
    // because rename is atomic only within one filesystem.
    tmp += ".tmp-" + std::to_string(rd() % 1000000);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create a temporary file for");
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from `done`; an empty span skips
    // it and leaves an empty file.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    // The contents have to reach the disk before the rename does, or a crash could leave the
    // target's name on an empty or partial file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot flush");
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot replace");
    }
    // Make the rename itself durable.
    int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    // By now the target is already replaced, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeAtomic(const std::filesystem::path& path, std::string_view text, std::string* error) {
    return writeAtomic(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

}  // namespace engine::files

namespace engine {
namespace {

struct PathState {
    std::filesystem::path data, config, logs, cache;
    bool initialised = false;
};

PathState& paths() {
    static PathState p;
    return p;
}

std::filesystem::path xdg(const char* var, const char* fallback) {
    // Only an absolute value counts. With XDG_CACHE_HOME unset and HOME=/home/u the cache is
    // /home/u/.cache/riverbloom; without HOME it is relative to the working directory.
    if (const char* v = std::getenv(var); v && *v && v[0] == '/')
        return std::filesystem::path(v) / "riverbloom";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallback / "riverbloom";
}

}  // namespace

void Paths::init(const std::string& dataDir) {
    PathState& p = paths();
    std::string dir = dataDir;
    if (dir.empty())
        if (const char* env = std::getenv("RIVERBLOOM_DATA_DIR"); env && *env) dir = env;
    if (!dir.empty()) {
        // Made absolute once, so a later change of working directory does not move the files.
        p.data = p.config = p.logs = std::filesystem::absolute(dir);
        p.cache = p.data / "cache";
    } else {
        p.cache = xdg("XDG_CACHE_HOME", ".cache");
        p.data = xdg("XDG_DATA_HOME", ".local/share");
        p.config = xdg("XDG_CONFIG_HOME", ".config");
        p.logs = xdg("XDG_STATE_HOME", ".local/state");
    }
    p.initialised = true;
}

std::filesystem::path Paths::persistentDataPath() {
    if (!paths().initialised) init();
    return paths().data;
}

std::filesystem::path Paths::configPath() {
    if (!paths().initialised) init();
    return paths().config;
}

std::filesystem::path Paths::logPath() {
    if (!paths().initialised) init();
    return paths().logs;
}

std::filesystem::path Paths::cachePath() {
    if (!paths().initialised) init();
    return paths().cache;
}

std::filesystem::path Paths::streamingAssetsPath() { return assets().root() / "streaming"; }

bool Paths::ensure(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false for a folder that already exists, so only the error
    // code tells a failure.
    if (ec) {
        log::error("Cannot create folder '" + dir.string() + "': " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
