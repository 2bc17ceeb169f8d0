/*
 * Publishes the build settings and version text of a persistent component as statics, so other
 * code can read them without finding the object.
 */
#include "core/BuildSettingsLoader.hpp"

#include "engine/core/Log.hpp"

namespace {
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    // Text of nothing but whitespace has no first character to find and gives an empty string.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

void BuildSettingsLoader::Awake() {
    engine::Object::DontDestroyOnLoad(&gameObject());
    LoadedSettings = buildSettings;
    Version = versionAsset ? trim(versionAsset->text) : std::string();
    engine::log::info("Version " + Version);
}
