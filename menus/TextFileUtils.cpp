/*
 * Reads and writes whole text files, reporting failures through the log and, for reads, an empty
 * optional instead of an exception.
 */
#include "menus/TextFileUtils.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/data/Files.hpp"

std::optional<std::string> TextFileUtils::ReadTextFile(const std::string& sFileName) {
    std::error_code ec;
    std::string name = sFileName;
    // The error_code overload returns false on a file system error instead of throwing, so an
    // unreachable path is treated like a missing file. Directories are rejected too, and "notes"
    // falls back to "notes.txt".
    if (!std::filesystem::is_regular_file(name, ec)) {
        name = sFileName + ".txt";
        if (!std::filesystem::is_regular_file(name, ec)) {
            engine::log::info("Could not find file '" + sFileName + "'.");
            return std::nullopt;
        }
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        engine::log::warning("Something went wrong with read.  " + name + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void TextFileUtils::WriteTextFile(const std::string& sFilePathAndName, const std::string& sTextContents) {
    std::string error;
    if (!engine::files::writeAtomic(sFilePathAndName, sTextContents + "\n", &error))
        engine::log::warning("WriteTextFile: " + error);
}
