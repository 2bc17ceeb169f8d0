#pragma once
// The engine's log: three levels, written to stderr and to the log file.
// Tests install a capture to assert on the exact lines a run writes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

/// Opens (appending) the log file; an empty path closes it.
/// Past this size the log file is rotated (the previous one kept as PATH.1).
inline constexpr size_t kMaxLogBytes = 8u << 20;
void setFile(const std::string& path);
/// Whether lines also go to stderr (on by default).
void setEcho(bool echo);
/// Lines below this level are not echoed to stderr (they still reach the file and captures).
void setEchoLevel(LogLevel level);

/// Collects every line written while it lives; captures nest.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    /// True when some line contains the text.
    bool contains(std::string_view text) const;
    /// How many lines contain the text.
    int count(std::string_view text) const;
    /// Lines at error level.
    std::vector<std::string> errors() const;
    void clear() { lines_.clear(); }

private:
    friend void write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace log
}  // namespace engine
