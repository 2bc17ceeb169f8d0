/*
 * Sends each log line to stderr, to a file and to every living capture. The three outputs are
 * independent: the echo settings affect stderr alone, and captures get lines even with no file
 * open. Writing counts bytes and reopens the file through setFile when it grows too large, which
 * is where rotation happens.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace engine::log {
namespace {

struct State {
    std::ofstream file;
    std::string path;
    size_t written = 0;  // bytes in the file
    bool echo = true;
    LogLevel echoLevel = LogLevel::Log;
    std::vector<Capture*> captures;
};

State& state() {
    static State s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void write(LogLevel level, std::string_view text) {
    State& s = state();
    if (s.echo && level >= s.echoLevel) {
        std::cerr << prefix(level) << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << prefix(level) << text << '\n';
        // Flushed line by line so the last lines survive if the process crashes.
        s.file.flush();
        // The 10 covers the longest prefix, "warning: " with 9 characters, plus the newline. Other
        // levels are counted slightly high.
        s.written += text.size() + 10;
        // The count is an estimate and setFile checks the real size. A file still under the limit
        // is just reopened and its count corrected.
        if (s.written > kMaxLogBytes) setFile(s.path);  // rotates
    }
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void info(std::string_view text) { write(LogLevel::Log, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

void setFile(const std::string& path) {
    State& s = state();
    if (s.file.is_open()) s.file.close();
    s.path = path;
    s.written = 0;
    if (path.empty()) return;
    // A log past its size makes way for a new one; the one before is kept as PATH.1.
    std::error_code ec;
    // The error_code form reports a missing file through ec instead of throwing, and the count
    // then starts at 0.
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxLogBytes) {
        std::filesystem::rename(path, path + ".1", ec);
        size = 0;
    }
    s.file.open(path, std::ios::app);
    s.written = ec ? 0 : static_cast<size_t>(size);
}

void setEcho(bool echo) { state().echo = echo; }
void setEchoLevel(LogLevel level) { state().echoLevel = level; }

// The list holds this object's address, so the destructor must take it out before the object goes.
Capture::Capture() { state().captures.push_back(this); }

Capture::~Capture() {
    auto& caps = state().captures;
    std::erase(caps, this);
}

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one. Empty text matches every
// line.
int Capture::count(std::string_view text) const {
    int n = 0;
    for (const LogLine& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> Capture::errors() const {
    std::vector<std::string> out;
    for (const LogLine& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

}  // namespace engine::log
