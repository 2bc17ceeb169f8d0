#pragma once
// Opens a web address in the system browser. Addresses come from scene data, so each is
// checked first (https only, a plain host, no spaces or control characters) and handed to
// the desktop's opener as one argument, never through a shell.

#include <functional>
#include <string>

namespace engine::platform {

/// True for an address the opener will pass on; otherwise `why` says what is wrong.
bool isSafeWebAddress(const std::string& url, std::string* why = nullptr);

/// Checks the address and starts the opener without waiting for it; false (and a log line)
/// when the address is refused or the opener cannot start.
bool openWebAddress(const std::string& url);

/// Replaces the program start (tests): receives the argument list instead of spawning.
void setUrlLauncherForTests(std::function<bool(const std::string& program, const std::string& url)> launcher);

}  // namespace engine::platform
