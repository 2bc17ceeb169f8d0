/*
 * Tells the engine's reflection which core enums, settings and classes exist and by what names
 * their members are known. registerCoreTypes is the way in: it fills the registry behind
 * engine::types(), first with the enums, then BuildSettings, then the classes. The reflect
 * functions each take a TypeBuilder and pair strings with member pointers; they are handed over
 * together with the name of their type. resetCoreForTests stands apart from this and puts static
 * state back for tests.
 */
#include "core/Register.hpp"

#include "core/BuildSettingsLoader.hpp"
#include "core/Const.hpp"
#include "core/DebugLoader.hpp"
#include "core/Director.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameEnums.hpp"
#include "core/GameLoader.hpp"
#include "core/PlayMovieController.hpp"
#include "core/SplashController.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/render/Camera.hpp"
#include "engine/video/VideoPlayer.hpp"

using engine::TypeBuilder;

namespace {

// The compiler checks each member pointer but not the string beside it: a misspelt string still
// builds, and the member is then known by the wrong name. Renaming a member in C++ leaves its
// reflected name as it was until the string is changed too. A member added to BuildSettings stays
// unknown to reflection until it gets an entry here.
void reflectBuildSettings(TypeBuilder<BuildSettings>& t) {
    t.field("DefineSymbols", &BuildSettings::DefineSymbols)
        .field("productName", &BuildSettings::productName)
        .field("productTag", &BuildSettings::productTag)
        .field("firstSceneName", &BuildSettings::firstSceneName)
        .field("loginSceneName", &BuildSettings::loginSceneName)
        .field("defaultLanguage", &BuildSettings::defaultLanguage)
        .field("settingTreeAsset", &BuildSettings::settingTreeAsset)
        .field("unlockAllLevels", &BuildSettings::unlockAllLevels)
        .field("unlockAllSkills", &BuildSettings::unlockAllSkills)
        .field("unlockAllSkillsWhenFinishGuide", &BuildSettings::unlockAllSkillsWhenFinishGuide)
        .field("unlockAllSkins", &BuildSettings::unlockAllSkins)
        .field("disableSave", &BuildSettings::disableSave)
        .field("saveFileNumber", &BuildSettings::saveFileNumber)
        .field("unlockAllCollections", &BuildSettings::unlockAllCollections)
        .field("unlockAllWorldModel", &BuildSettings::unlockAllWorldModel)
        .field("showBarrage", &BuildSettings::showBarrage)
        .field("reportTimeData", &BuildSettings::reportTimeData)
        .field("showSinglePlayer", &BuildSettings::showSinglePlayer)
        .field("showLocalMultiplayer", &BuildSettings::showLocalMultiplayer)
        .field("showOnlineMultiplayer", &BuildSettings::showOnlineMultiplayer)
        .field("showCustomizeMapSingleMode", &BuildSettings::showCustomizeMapSingleMode)
        .field("showCreativeMode", &BuildSettings::showCreativeMode)
        .field("applicationIdentifier", &BuildSettings::applicationIdentifier)
        .field("overseasVersion", &BuildSettings::overseasVersion)
        .field("TestServerAddress", &BuildSettings::TestServerAddress)
        .field("ShowServerMessageJson", &BuildSettings::ShowServerMessageJson)
        .field("testSlidingMove", &BuildSettings::testSlidingMove)
        .field("logType", &BuildSettings::logType)
        .field("VersionSubmit", &BuildSettings::VersionSubmit)
        .field("showISBN", &BuildSettings::showISBN)
        .field("showAgeTips", &BuildSettings::showAgeTips)
        .field("showQQGroup", &BuildSettings::showQQGroup)
        .field("showSteam", &BuildSettings::showSteam)
        .field("showNewsletter", &BuildSettings::showNewsletter)
        .field("showTwitter", &BuildSettings::showTwitter)
        .field("showReddit", &BuildSettings::showReddit)
        .field("showDiscord", &BuildSettings::showDiscord)
        .field("showKickstarter", &BuildSettings::showKickstarter)
        .field("showModian", &BuildSettings::showModian)
        .field("useVeloSDK", &BuildSettings::useVeloSDK)
        .field("pipelineSettings", &BuildSettings::pipelineSettings)
        .field("debugLog", &BuildSettings::debugLog);
}

void reflectLoader(TypeBuilder<BuildSettingsLoader>& t) {
    t.field("buildSettings", &BuildSettingsLoader::buildSettings)
        .field("versionAsset", &BuildSettingsLoader::versionAsset);
    t.single();
}

void reflectDirector(TypeBuilder<Director>& t) {
    t.field("firstSceneName", &Director::firstSceneName)
        .field("rootSceneName", &Director::rootSceneName)
        .field("directorCam", &Director::directorCam);
    t.single();
}

void reflectSplash(TypeBuilder<SplashController>& t) {
    t.field("waitTime", &SplashController::waitTime)
        .field("nextScene", &SplashController::nextScene)
        .field("cnNextScene", &SplashController::cnNextScene)
        .field("onlyForChinese", &SplashController::onlyForChinese);
}

void reflectGameLoader(TypeBuilder<GameLoader>& t) { t.field("tip", &GameLoader::tip); }
void reflectDebugLoader(TypeBuilder<DebugLoader>& t) { t.field("sceneName", &DebugLoader::sceneName); }

// Start hooks the end of the video through videoPlayer and does nothing when that handle is empty,
// so a movie scene depends on this field being set. nextSceneName is used for every movie except
// the last level's, which leads to the credits. The private ended_ flag is left out on purpose of
// the list of fields: it is run-time state that begins false in a new controller.
void reflectMovie(TypeBuilder<PlayMovieController>& t) {
    t.field("moviePath", &PlayMovieController::moviePath)
        .field("nextSceneName", &PlayMovieController::nextSceneName)
        .field("videoPlayer", &PlayMovieController::videoPlayer);
}

// levelNumber counts from zero: PlayMovieController compares it with 6 for level seven and 8 for
// level nine, so a value meant as a one-based number would give the star and the saved result to
// the wrong level.
void reflectManager(TypeBuilder<GameDataManager>& t) {
    t.field("isFirstPart", &GameDataManager::isFirstPart)
        .field("levelNumber", &GameDataManager::levelNumber)
        .field("partNumber", &GameDataManager::partNumber);
    // Methods are listed like fields, by string and member pointer. Only these two of
    // GameDataManager's methods get a reflected name here, so the strings must stay in step with
    // whoever asks for them.
    t.method("StartToLoad", &GameDataManager::StartToLoad).method("MenuExists", &GameDataManager::MenuExists);
    t.single();
}

}  // namespace

void registerCoreTypes() {
    // Held by reference, so the entries land in the engine's own registry and not in a local copy.
    auto& types = engine::types();
    // Each name is tied to its enumerator, not to a position, so reordering the enum does no harm
    // here. A new enumerator needs its own pair, or it has no registered name.
    types.addEnum<GameState>(
        "GameState",
        {{"gsGame", gsGame}, {"gsPuzzle", gsPuzzle}, {"gsPause", gsPause}, {"gsTransition", gsTransition}});
    types.addEnum<DestinationType>("DestinationType", {{"dtNone", dtNone},
                                                       {"dtRecharge", dtRecharge},
                                                       {"dtMainFish", dtMainFish},
                                                       {"dtGroup", dtGroup},
                                                       {"dtHelloFlower", dtHelloFlower},
                                                       {"dtPreFlower", dtPreFlower},
                                                       {"dtFlower", dtFlower},
                                                       {"dtSmallFish", dtSmallFish},
                                                       {"dtPatrol", dtPatrol},
                                                       {"dtStop", dtStop},
                                                       {"dtDead", dtDead},
                                                       {"dtSayHello", dtSayHello},
                                                       {"dtRunAway", dtRunAway},
                                                       {"dtLost", dtLost},
                                                       {"dtMoveTo", dtMoveTo},
                                                       {"dtRush", dtRush}});
    types.addEnum<PuzzleType>("PuzzleType", {{"flowerPuzzle", flowerPuzzle},
                                             {"treePuzzle", treePuzzle},
                                             {"brokenPuzzle", brokenPuzzle},
                                             {"talkPuzzle", talkPuzzle}});
    // Built from the engine's name table instead of by hand. The index serves as both table
    // position and enum value, so entry 0 names the language with value 0; the table must
    // therefore keep the order of the enum, and values must run without gaps from 0 to
    // kSystemLanguageCount - 1.
    std::vector<std::pair<std::string, engine::SystemLanguage>> languages;
    for (int i = 0; i < engine::kSystemLanguageCount; ++i)
        languages.emplace_back(std::string(engine::kSystemLanguageNames[static_cast<size_t>(i)]),
                               static_cast<engine::SystemLanguage>(i));
    types.addEnum<engine::SystemLanguage>("SystemLanguage", languages);

    // The one type that goes through addStruct; the others use add.
    types.addStruct<BuildSettings>("BuildSettings", reflectBuildSettings);
    types.add<BuildSettingsLoader>("BuildSettingsLoader", reflectLoader);
    types.add<Director>("Director", reflectDirector);
    types.add<SplashController>("SplashController", reflectSplash);
    types.add<GameLoader>("GameLoader", reflectGameLoader);
    types.add<DebugLoader>("DebugLoader", reflectDebugLoader);
    // Registered by name alone: without a reflect function, no fields or methods of it are
    // described here.
    types.add<Loading>("Loading");
    types.add<GameDataManager>("GameDataManager", reflectManager);
    types.add<PlayMovieController>("PlayMovieController", reflectMovie);
}

// Static values outlive a single test, so a damaged-file flag raised in one would still be up in
// the next. The type registry is not cleared by this function itself.
void resetCoreForTests() {
    Const::resetForTests();
    GameDataManager::damagedFileOnDisk = false;
}
