#pragma once
// The player's settings at start-up: read (or reset) before the platform starts, applied once
// the window and the mixer exist, with the command line's one-run choices on top.

#include <optional>
#include <string_view>

#include "engine/core/SystemLanguage.hpp"

namespace app {

struct Options;

/// The language of a --language code ("en", "zh-CN", "zh-TW", "ja", "ko"); none for others.
std::optional<engine::SystemLanguage> languageFromCode(std::string_view code);
/// Reads settings.json (or writes the defaults with --reset-settings) and notes --language.
void loadSettings(const Options& options);
/// Pushes the settings into the started platform; --windowed / --fullscreen win for this run.
void applySettings(const Options& options);
/// Keeps what the window looks like now (size; fullscreen unless the command line chose) for the
/// next start.
void rememberWindow(const Options& options);

}  // namespace app
