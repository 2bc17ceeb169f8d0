#pragma once
// The build configuration record, carried by the resource object
// "BuildSettingsLoader". Only firstSceneName, overseasVersion and useVeloSDK are
// read while the game runs; the rest describe the build.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SystemLanguage.hpp"
#include "engine/data/Assets.hpp"

struct BuildSettings {
    static constexpr const char* SymbolDisableSteamworks = "DISABLESTEAMWORKS";
    static constexpr const char* SymbolDebugLog = "DEBUG_LOG";
    static constexpr const char* SymbolVeloSDK = "VeloSDK";

    std::string DefineSymbols;
    std::string productName;
    std::string productTag;
    std::string firstSceneName;
    std::string loginSceneName;
    engine::SystemLanguage defaultLanguage = engine::SystemLanguage::Afrikaans;
    std::shared_ptr<engine::TextAsset> settingTreeAsset;
    bool unlockAllLevels = false;
    bool unlockAllSkills = false;
    bool unlockAllSkillsWhenFinishGuide = false;
    bool unlockAllSkins = false;
    bool disableSave = false;
    int saveFileNumber = 3;
    bool unlockAllCollections = false;
    bool unlockAllWorldModel = false;
    bool showBarrage = false;
    bool reportTimeData = false;
    bool showSinglePlayer = true;
    bool showLocalMultiplayer = true;
    bool showOnlineMultiplayer = true;
    bool showCustomizeMapSingleMode = true;
    bool showCreativeMode = true;
    std::string applicationIdentifier;
    // Signing passwords are a build machine's secret: they are never shipped in the
    // settings asset (the loader does not read them from data), only filled in by a
    // signing step from its own environment.
    std::string keystorePassword;
    std::string keyaliasPassword;
    bool overseasVersion = false;
    std::string TestServerAddress;
    bool ShowServerMessageJson = false;
    bool testSlidingMove = false;
    int logType = 3;
    bool VersionSubmit = false;
    bool showISBN = false;
    bool showAgeTips = false;
    bool showQQGroup = false;
    bool showSteam = false;
    bool showNewsletter = false;
    bool showTwitter = false;
    bool showReddit = false;
    bool showDiscord = false;
    bool showKickstarter = false;
    bool showModian = false;
    bool useVeloSDK = false;
    std::vector<std::string> pipelineSettings;
    bool debugLog = false;
};
