#pragma once
// Opens a web address in the system browser. Addresses come from scene data, so each is
// checked first (https only, a plain host name, no spaces, quotes or control characters)
// before the device's opener gets it (one argument to xdg-open, never a shell).

#include <string>

namespace engine::platform {

/// True for an address the opener will pass on; otherwise `why` says what is wrong.
bool isSafeWebAddress(const std::string& url, std::string* why = nullptr);

/// Checks the address and starts the opener without waiting for it; false (and a log line)
/// when the address is refused or the opener cannot start.
bool openWebAddress(const std::string& url);

}  // namespace engine::platform
