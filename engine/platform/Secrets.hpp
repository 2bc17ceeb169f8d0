#pragma once
// Store credentials come with the build and never reach a log, a save or a report in full.

#include <string>

namespace engine::platform {

/// All but the last four characters replaced by '*' ("****…ab12"); texts of four characters
/// or fewer are masked whole.
std::string maskSecret(const std::string& secret);

}  // namespace engine::platform
