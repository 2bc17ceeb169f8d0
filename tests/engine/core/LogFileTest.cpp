// The log file never grows without bound: past its size it makes way for a new one
// and the one before is kept.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.hpp"

namespace fs = std::filesystem;

namespace {

TEST(LogFile, ALogPastItsSizeIsRotatedKeepingThePreviousOne) {
    const fs::path dir = fs::temp_directory_path() / ("rb-log-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "riverbloom.log";
    {
        std::ofstream out(file);
        out << "old run\n";
    }
    fs::resize_file(file, engine::log::kMaxLogBytes + 1);
    engine::log::setEcho(false);
    engine::log::setFile(file.string());
    engine::log::info("new run");
    EXPECT_TRUE(fs::exists(dir / "riverbloom.log.1"));
    EXPECT_LT(fs::file_size(file), 100u);

    // While running, too: a long session rotates as it writes.
    const std::string line(4096, 'x');
    for (size_t written = 0; written < engine::log::kMaxLogBytes + 8192; written += line.size())
        engine::log::info(line);
    EXPECT_LT(fs::file_size(file), engine::log::kMaxLogBytes);
    EXPECT_GE(fs::file_size(dir / "riverbloom.log.1"), engine::log::kMaxLogBytes - 8192);
    engine::log::setFile("");
    engine::log::setEcho(true);
    fs::remove_all(dir);
}

}  // namespace
