/*
 * Appends one line per call, opening and closing the file each time, so no handle is kept between
 * calls.
 */
#include "engine/platform/JsonLines.hpp"

#include <fstream>

#include "engine/core/Log.hpp"

namespace engine::platform {

bool appendJsonLine(const std::filesystem::path& file, const std::string& line) {
    std::error_code ec;
    // A folder error is not checked here; the open below fails if the folder is missing.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    if (!out) {
        engine::log::warning("cannot append to " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine::platform
