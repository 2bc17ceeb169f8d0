#pragma once
// The persistent carrier of the build settings and the version text. Created by
// the start-up hook from the resource object "BuildSettingsLoader".

#include <memory>
#include <string>

#include "core/BuildSettings.hpp"
#include "engine/core/Object.hpp"
#include "engine/data/Assets.hpp"

class BuildSettingsLoader : public engine::Component {
public:
    BuildSettings buildSettings;
    std::shared_ptr<engine::TextAsset> versionAsset;

    static inline BuildSettings LoadedSettings;
    static inline std::string Version;
    static inline std::string buildSettingName;
    /// The resource object the start-up hook creates; a login build names its own.
    static inline std::string resourceName = "BuildSettingsLoader";
    static const BuildSettings& LS() { return LoadedSettings; }

    void Awake() override;
};
