// The desktop's services behind the game's hooks: store analytics of every scene change,
// achievements announced once however often the game repeats them, the development window
// for the achievement list, and the login screen's notices.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/BuildSettingsLoader.hpp"
#include "core/GameDataManager.hpp"
#include "core/LevelSaveData.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Device.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "menus/LanguageManager.hpp"
#include "services/AccountService.hpp"
#include "services/AchiecementTest.hpp"
#include "services/AchievementService.hpp"
#include "services/AchievementToast.hpp"
#include "services/LocalAccountService.hpp"
#include "services/MiraPrivacy.hpp"
#include "services/MiraTapLogout.hpp"
#include "services/ScriptedAccountService.hpp"
#include "support/GameTest.hpp"
#include "world/LevelPassController.hpp"

namespace {

// With no service installed by a test, store calls end up in LocalAccountService's analytics file,
// which analytics() reads back. Tests that need to script the store's answers install their own
// service.
class Services : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AccountService::install(nullptr);
        // This drops the running instance but not what it has stored: the tests below call it in
        // the middle to act out a restart and then expect the unlocked set and the progress to be
        // back.
        AchievementService::resetForTests();
    }
    void TearDown() override {
        GameTest::TearDown();
        AccountService::install(nullptr);
        AchievementService::resetForTests();
        // Some tests switch useVeloSDK on, and the setting is static, so it would carry over into
        // the next test.
        BuildSettingsLoader::LoadedSettings = {};
    }
    std::vector<nlohmann::json> analytics() const {
        // The file is read from the start on each call, so the result holds everything recorded so
        // far. A missing file gives an empty list, and a line that isn't valid JSON throws and
        // fails the test.
        std::vector<nlohmann::json> lines;
        std::ifstream in(LocalAccountService::analyticsPath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    GameDataManager& manager() {
        // The name matters, because LevelPassController looks the manager up by it.
        engine::Object* o = engine::Object::create("GameDataManager", &scene());
        return o->AddComponent<GameDataManager>();
    }
};

TEST_F(Services, EverySceneChangeIsRecordedAsTheStoreWouldReceiveIt) {
    Const::loadNextScene("level2", false);
    std::vector<nlohmann::json> lines = analytics();
    // One scene change writes three lines: the event itself, then the user property once as an
    // initial value and once as an update.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "trackEvent");
    EXPECT_EQ(lines[0]["event"], "#loadScene");
    EXPECT_EQ(lines[0]["properties"], "level2");
    // Here the properties are a string that itself holds JSON, so they are parsed a second time.
    // Comparing parsed values keeps spacing out of the check.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(nlohmann::json::parse(lines[i]["properties"].get<std::string>()),
                  (nlohmann::json{{"lastScene", "level2"}}));
    }
    EXPECT_EQ(lines[1]["call"], "userInitialise");
    EXPECT_EQ(lines[2]["call"], "userUpdate");

    BuildSettingsLoader::LoadedSettings.useVeloSDK = true;
    Const::loadNextScene("level3_part1", false);
    // The file is only added to, so an unchanged count of 3 shows that the second scene change
    // wrote nothing.
    EXPECT_EQ(analytics().size(), 3u) << "a publisher-SDK build reports nothing to the store";
}

TEST_F(Services, LoadingASaveAnnouncesEveryAwardInOrderAndTheToastShowsEachOnce) {
    GameDataManager& m = manager();
    // The numbers are deliberately not ascending, so the checks can tell the list's own order from
    // a sorted one.
    GameSaveData::current.awardedTrophies = std::vector<int32_t>{16, 4};
    m.MenuSave(false, false);

    std::vector<int32_t> hooked, announced;
    // The hook is wrapped, not replaced: the test notes the call and passes it on to the real
    // service. That shows both sides, four calls from the game and two announcements from the
    // service.
    auto service = Const::platform.unlockAchievement;
    Const::platform.unlockAchievement = [&](int32_t i) {
        hooked.push_back(i);
        service(i);
    };
    AchievementService::inst().announce = [&](int32_t i) { announced.push_back(i); };
    m.StartToLoad();
    m.StartToLoad();
    // The wrapper refers to local variables, so the original must be back before they go out of
    // scope.
    Const::platform.unlockAchievement = service;
    EXPECT_EQ(hooked, (std::vector<int32_t>{16, 4, 16, 4}));
    EXPECT_EQ(announced, (std::vector<int32_t>{16, 4})) << "repeated unlocks are harmless";

    AchievementService::resetForTests();
    // The callback belongs to the instance that the reset has just dropped, so the new one needs
    // it set again.
    AchievementService::inst().announce = [&](int32_t i) { announced.push_back(i); };
    EXPECT_TRUE(AchievementService::inst().isUnlocked(16)) << "the unlocked set outlives the run";
    Const::unlockAchievement(4);
    Const::unlockAchievement(19);
    EXPECT_EQ(announced.size(), 2u);
}

TEST_F(Services, TheToastNamesTheAchievementInTheInterfaceLanguageWithItsPicture) {
    // The expected texts below are English, so the language is loaded before the first unlock.
    LanguageManager::inst().LoadLanguage(engine::SystemLanguage::English);
    Const::unlockAchievement(3);
    Const::unlockAchievement(12);
    frames(2);
    AchievementToast* toast = AchievementToast::instance();
    ASSERT_NE(toast, nullptr);
    // The toast lives in the scene that loading leaves alone, so a scene change right after an
    // unlock doesn't cut it short.
    EXPECT_EQ(toast->gameObject().scene(), engine::SceneManager::dontDestroyOnLoadScene());
    EXPECT_EQ(toast->showing(), 3);
    EXPECT_EQ(toast->label->text, "Many Colours");
    EXPECT_EQ(toast->heading->text, "Achievement unlocked");
    EXPECT_NE(toast->picture->sprite, nullptr);
    // Counted from the unlocks, the first toast is fully visible at frame 32, the second has taken
    // over by frame 132, and by frame 262 nothing is showing and showing() returns -1.
    frames(30);
    EXPECT_FLOAT_EQ(toast->group->alpha, 1.0f);
    frames(100);
    EXPECT_EQ(toast->showing(), 12) << "the next one waits its turn";
    EXPECT_EQ(toast->label->text, "Good Friends");
    frames(130);
    EXPECT_EQ(toast->showing(), -1);
    EXPECT_FLOAT_EQ(toast->group->alpha, 0.0f);
}

TEST_F(Services, PassingALevelReportsItsShareOfTheGameAndTheServiceKeepsIt) {
    std::vector<float> reported;
    auto service = Const::platform.updateGameProgress;
    Const::platform.updateGameProgress = [&](float p) {
        reported.push_back(p);
        service(p);
    };
    // The later level goes first, so the second report is lower than the first and shows that the
    // service keeps the latest value, not the highest.
    for (int32_t level : {8, 2}) {
        engine::Object* o = engine::Object::create("GameDataManager", &scene());
        auto& m = o->AddComponent<GameDataManager>();
        m.levelNumber = level;
        engine::Object* e = engine::Object::create("Exit", &scene());
        e->AddComponent<LevelPassController>().SaveLevelData();  // finds "GameDataManager" when created
        // Both objects are destroyed at once, not at the end of a frame, because no frame runs
        // here and the next pass must find its own manager under the same name.
        engine::Object::DestroyImmediate(e);
        engine::Object::DestroyImmediate(o);
    }
    Const::platform.updateGameProgress = service;
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_FLOAT_EQ(reported[0], 1.0f);
    EXPECT_FLOAT_EQ(reported[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(AchievementService::inst().progress(), 1.0f / 3.0f) << "progress can go down on a replay";
    AchievementService::resetForTests();
    EXPECT_FLOAT_EQ(AchievementService::inst().progress(), 1.0f / 3.0f);
}

TEST_F(Services, TheDevelopmentWindowEditsTheAwardedList) {
    // The window's edits are expected to write the save file, so a manager is placed in the scene
    // first.
    manager();
    engine::Object* o = engine::Object::create("AchiecementTest", &scene());
    auto& window = o->AddComponent<AchiecementTest>();
    EXPECT_FALSE(window.enabled()) << "off until a developer switches it on";
    EXPECT_EQ(window.i_4, 7);
    std::vector<int32_t> hooked;
    // This hook replaces the service outright, so the unlock button reaches only this list.
    Const::platform.unlockAchievement = [&](int32_t i) { hooked.push_back(i); };

    // A reference into the current save, so the checks see the window's edits directly. It holds
    // only while nothing assigns a new list or a new save.
    auto& list = *GameSaveData::current.awardedTrophies;
    // Each button reads its own field: addOne takes i_3, unlockOne i_2 and removeOne i_1. Adding
    // doesn't look for duplicates, so two clicks give 5 twice.
    window.i_3 = 5;
    window.addOne();
    window.addOne();
    window.i_2 = 9;
    window.unlockOne();
    EXPECT_EQ(list, (std::vector<int32_t>{5, 5, 9}));
    EXPECT_EQ(hooked, (std::vector<int32_t>{9})) << "only the unlock button reaches the platform";
    window.i_1 = 5;
    // Only one of the two entries goes: {5, 5, 9} becomes {5, 9}.
    window.removeOne();
    EXPECT_EQ(list, (std::vector<int32_t>{5, 9}));
    EXPECT_TRUE(std::filesystem::exists(GameDataManager::savePath()));
    window.clearAll();
    EXPECT_TRUE(list.empty());

    // The earlier edits wrote this file. With it gone, its presence later shows whether
    // clearStars() saved.
    std::filesystem::remove(GameDataManager::savePath());
    GameSaveData before = GameSaveData::current;
    EXPECT_FALSE(window.clearStars()) << "level 8 has no record";
    EXPECT_EQ(GameSaveData::current, before);
    EXPECT_FALSE(std::filesystem::exists(GameDataManager::savePath())) << "nothing saved";

    GameSaveData::current.levelSaveDatas.resize(8);
    // Level records are stored from index 0, so level 8 is at index 7, the value i_4 starts with.
    // The resize alone leaves empty pointers, which is why the record is created here.
    GameSaveData::current.levelSaveDatas[7] = std::make_shared<LevelSaveData>();
    GameSaveData::current.levelSaveDatas[7]->starts = {1, 2};
    EXPECT_TRUE(window.clearStars());
    EXPECT_TRUE(GameSaveData::current.levelSaveDatas[7]->starts.empty());
    EXPECT_TRUE(std::filesystem::exists(GameDataManager::savePath()));
}

TEST_F(Services, ThePrivacyNoticeAgreesOverAFadeClosesAtOnceAndOpensOnlyItsHttpsPage) {
    engine::Object* o = engine::Object::create("Privacy", &scene());
    o->AddComponent<engine::ui::CanvasGroup>();
    auto& privacy = o->AddComponent<MiraPrivacy>();
    // The page is the object that carries the component, so closing the notice also deactivates
    // the component's own object.
    privacy.page = engine::Handle<engine::Object>(o);
    frames(1);
    privacy.Agree();
    // Seven frames after Agree() the notice is still there and after twelve it is gone, so the
    // fade has to end between the two.
    frames(7);
    EXPECT_TRUE(o->activeSelf()) << "still fading";
    frames(5);
    EXPECT_FALSE(o->activeSelf());

    privacy.Show();
    EXPECT_TRUE(o->activeSelf());
    privacy.Close();
    EXPECT_FALSE(o->activeSelf()) << "closed at once";

    std::vector<std::string> opened;
    // The launcher is replaced so that no browser starts. The address is the second argument,
    // after the program, and returning true reports a successful launch.
    engine::device::setLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.at(1));
        return true;
    });
    privacy.url = "";
    privacy.Open();
    privacy.url = "http://riverbloom.example.org/privacy";
    privacy.Open();
    privacy.url = "https://riverbloom.example.org/privacy";
    privacy.Open();
    // The replacement refers to the local list, so it is removed before the test ends.
    engine::device::setLauncher(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://riverbloom.example.org/privacy"}));
}

TEST_F(Services, TheLogoutButtonHidesWithoutAnAccountAndLeavesPublisherBuildsAlone) {
    // One row per kind of build. In the publisher build the button stays visible though nobody is
    // signed in, and tapping it must do nothing.
    struct Case {
        const char* name;
        bool velo;
        bool signedIn;
        bool staysShown;
        bool signsOut;
    };
    const Case cases[] = {
        {"store build, nobody signed in", false, false, false, false},
        {"store build, signed in", false, true, true, true},
        {"publisher build", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scripted = std::make_unique<ScriptedAccountService>();
        ScriptedAccountService* store = scripted.get();
        if (c.signedIn) store->remembered = StoreUser{"id1", "n", "n", ""};
        AccountService::install(std::move(scripted));
        BuildSettingsLoader::LoadedSettings.useVeloSDK = c.velo;
        // Each case needs a scene of its own, because the engine reset at the end of the loop also
        // removes the one from the fixture.
        engine::Scene* own = engine::SceneManager::CreateScene(std::string("logout ") + c.name);
        engine::Object* o = engine::Object::create("Logout", own);
        auto& logout = o->AddComponent<MiraTapLogout>();
        frames(3);
        EXPECT_EQ(o->activeSelf(), c.staysShown);
        // Called directly, even when the button has hidden itself, so a missing account has to be
        // handled by the method and not just by the hidden button.
        logout.TapLogout();
        frames(3);
        EXPECT_EQ(store->count("signOut"), c.signsOut ? 1 : 0);
        EXPECT_EQ(store->count("ageCheckExit"), c.signsOut ? 1 : 0);
        EXPECT_EQ(store->count("trackEvent:#loadScene:TapTapScene"), c.signsOut ? 1 : 0);
        // The engine goes before the service here as well. The store pointer is not used again
        // after the service is replaced.
        engine::Engine::reset();
        Const::resetForTests();
        AccountService::install(nullptr);
    }
}

}  // namespace
