#pragma once
// An append-only file of one JSON object per line: what the local stand-ins of outside
// services record, so a player can read exactly what would have left the machine.

#include <filesystem>
#include <string>

namespace engine::platform {

/// Appends `line` (one JSON object, no newline inside) and a newline; false with a log line
/// when the file cannot be written.
bool appendJsonLine(const std::filesystem::path& file, const std::string& line);

}  // namespace engine::platform
