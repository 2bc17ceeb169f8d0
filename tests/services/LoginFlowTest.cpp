// The store build's login screen from the real boot: the director starts "TapTapScene" from the
// login build's settings, a scripted store answers each call, and the tests follow the screen
// to the title or back to a fresh login screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.hpp"
#include "core/BuildSettingsLoader.hpp"
#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/ui/Button.hpp"
#include "input/MenuInput.hpp"
#include "services/AccountService.hpp"
#include "services/AchievementService.hpp"
#include "services/LocalAccountService.hpp"
#include "services/ScriptedAccountService.hpp"
#include "services/StoreCredentials.hpp"

namespace fs = std::filesystem;

namespace {

// Thirty frames make one second, so the frame limits below read as thirtieths: 120 frames are 4
// seconds, 42 are 1.4.
constexpr float kFrame = 1.0f / 30.0f;

// Each test sets the scripted store's answers first and calls boot() last, because the login
// screen asks the store as soon as it starts.
class LoginFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together give each test a directory of its own, so test
        // processes running side by side don't read each other's saves.
        data_ = fs::temp_directory_path() / ("rb-login-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        engine::Paths::init(data_.string());
        engine::assets().setRoot(RB_SOURCE_ASSETS);
        app::registerAll();
        engine::Engine::reset();
        // These settings and services are static and outlive a test, so each is put back before
        // the next boot.
        Const::resetForTests();
        MenuInput::resetForTests();
        AchievementService::resetForTests();
        GameSaveData::current = GameSaveData::fresh(engine::SystemLanguage::English);
        engine::log::setEchoLevel(engine::LogLevel::Error);
        auto scripted = std::make_unique<ScriptedAccountService>();
        // The pointer is taken before the move leaves the unique_ptr empty. It is for use only
        // while this service stays installed, so a test that installs another one must not touch
        // store_ or asked() afterwards.
        store_ = scripted.get();
        AccountService::install(std::move(scripted));
        user_ = StoreUser{"5f0c1a2b3c4d5e6f7a8b9c0d", "小白", "小白", ""};
    }
    void TearDown() override {
        // The engine is reset before the account service is replaced, so no scene is still running
        // when the store changes under it.
        engine::Engine::reset();
        AccountService::install(nullptr);
        AchievementService::resetForTests();
        BuildSettingsLoader::resourceName = "BuildSettingsLoader";
        BuildSettingsLoader::LoadedSettings = {};
        StoreCredentials::build() = {};
        Const::resetForTests();
        MenuInput::resetForTests();
        fs::remove_all(data_);
    }

    /// The login build's boot: its settings, then the root scene.
    void boot() {
        // The resource name must be set before the hook runs, because the hook loads the settings
        // that name the first scene. A failed ASSERT here leaves only boot(), not the test, which
        // is why the tests wait for the expected scene with an ASSERT of their own.
        BuildSettingsLoader::resourceName = "BuildSettingsLoaderLogin";
        Const::OnBeforeSceneLoadRuntimeMethod();
        ASSERT_EQ(BuildSettingsLoader::LS().firstSceneName, "TapTapScene");
        ASSERT_NE(engine::SceneManager::LoadScene("DirectorScene", engine::LoadSceneMode::Additive), nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::frame(kFrame);
    }
    /// Runs frames until pred holds, at most `limit`; the frames it took, or -1.
    template <class Pred>
    int until(Pred pred, int limit) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frames and returns 0. With a limit of 2 there are up to three
        // tests and two frames.
        for (int i = 0; i < limit; ++i) {
            if (pred()) return i;
            frames(1);
        }
        return pred() ? limit : -1;
    }
    bool active(const std::string& scene) const {
        // There may be no active scene, for instance before the first load, and that counts as not
        // active.
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s && s->name() == scene;
    }
    int untilActive(const std::string& scene, int limit) {
        return until([&] { return active(scene); }, limit);
    }
    int untilLogged(const std::string& text, int limit) {
        return until([&] { return logs.contains(text); }, limit);
    }
    bool asked(const std::string& call) const {
        // The whole recorded string has to match, arguments included, so
        // "trackEvent:#loadScene:LogoScene" is not found by its first part alone.
        return std::find(store_->calls.begin(), store_->calls.end(), call) != store_->calls.end();
    }
    engine::Object* find(const char* path) const {
        // The scene is looked up by name, not as the active one, and the path is tried under each
        // root in turn until one resolves. The result is null when the scene isn't loaded or no
        // root has the path, so check it before use.
        engine::Scene* s = engine::SceneManager::GetSceneByName("TapTapScene");
        if (!s) return nullptr;
        for (engine::Object* root : s->rootObjects())
            if (engine::Transform* t = root->transform().find(path)) return &t->gameObject();
        return nullptr;
    }

    fs::path data_;
    ScriptedAccountService* store_ = nullptr;
    StoreUser user_;
    engine::log::Capture logs;
};

TEST_F(LoginFlow, ARememberedAccountThatMayPlayReachesTheTitleAfterTheSignedInPanel) {
    store_->remembered = user_;
    // 500 is the answer that lets the player in; the tests below use 1001, 1030 and 9002 as
    // refusals. It has to be set before boot() because the age check starts without any input from
    // the test.
    store_->ageCheckAutoAnswer = 500;
    boot();
    ASSERT_GE(untilActive("TapTapScene", 120), 0);
    ASSERT_GE(untilLogged("已登录", 30), 0);
    engine::Object* privacy = find("Privacy");
    ASSERT_NE(privacy, nullptr);
    EXPECT_FALSE(privacy->activeSelf()) << "a remembered account closes the privacy notice";

    // Counting starts once the signed-in line is logged. 1.8 seconds are 54 frames, and the
    // tolerance of 0.15 accepts 50 to 58 of them.
    int toTitle = until([&] { return asked("trackEvent:#loadScene:LogoScene"); }, 120);
    ASSERT_GE(toTitle, 0);
    EXPECT_NEAR(toTitle * kFrame, 1.8f, 0.15f);
    EXPECT_TRUE(asked("ageCheckStartup:true:" + user_.objectId));
    EXPECT_TRUE(asked("setUser:" + user_.objectId));
    EXPECT_TRUE(asked("setName:" + user_.name));
    EXPECT_TRUE(asked("ageCheckEnterGame"));
    EXPECT_TRUE(logs.contains("玩家登录后判断当前玩家可以进行游戏"));
    EXPECT_GE(untilActive("LogoScene", 90), 0);
    EXPECT_EQ(store_->count("signOut"), 0);
}

TEST_F(LoginFlow, ARefusalDuringTheSuccessSequenceSignsOutAndStartsTheLoginAgain) {
    // Each code replays the whole login within one test. Without the resets and the cleared logs
    // and calls, lines from the previous pass would satisfy the waits of the next one at once.
    for (int code : {1001, 1030, 9002}) {
        SCOPED_TRACE(code);
        engine::Engine::reset();
        Const::resetForTests();
        logs.clear();
        store_->calls.clear();
        // Set again on each pass, because the previous one ended with the player signed out.
        store_->remembered = user_;
        boot();
        ASSERT_GE(untilActive("TapTapScene", 120), 0);
        ASSERT_GE(untilLogged("LoginSucceed", 30), 0);
        frames(42);  // late in the panel's 1.8 s: its scene change would come before the fade back ends
        // No automatic answer is set here, so the login sequence is still running when the refusal
        // arrives. After 42 of the panel's 54 frames, about 12 are left in which it could still
        // ask for the title. The checks that follow run no frame first, so the refusal has to be
        // handled within this call.
        store_->answerAgeCheck(code);
        EXPECT_TRUE(logs.contains("防沉迷返回不成功：" + std::to_string(code)));
        EXPECT_TRUE(asked("ageCheckExit"));
        EXPECT_TRUE(asked("signOut"));
        EXPECT_TRUE(asked("trackEvent:#loadScene:TapTapScene"));
        // Wait for the old login screen to go first; otherwise the next wait would find it still
        // active and return 0 without a fresh one.
        int back = until([&] { return !active("TapTapScene"); }, 60);
        ASSERT_GE(back, 0);
        ASSERT_GE(untilActive("TapTapScene", 90), 0) << "a fresh login screen";
        // 90 frames are 3 seconds, longer than the panel's 1.8, so a success sequence that had
        // survived the refusal would have loaded the title by now.
        frames(90);
        EXPECT_FALSE(asked("trackEvent:#loadScene:LogoScene"));
        EXPECT_EQ(engine::SceneManager::GetSceneByName("LogoScene"), nullptr);
        EXPECT_TRUE(logs.contains("当前未登录")) << "the signed-out player sees the sign-in button";
    }
}

TEST_F(LoginFlow, ARefusalAfterTheMoveToTheTitleStillSignsOut) {
    store_->remembered = user_;
    store_->ageCheckAutoAnswer = 500;
    boot();
    ASSERT_GE(untilActive("LogoScene", 300), 0);
    // The age check was already answered with 500, so this is a second answer, given after the
    // login screen has been left. The handler must therefore not depend on that scene still being
    // there.
    store_->answerAgeCheck(9002);
    EXPECT_TRUE(asked("signOut"));
    EXPECT_GE(untilActive("TapTapScene", 120), 0);
}

TEST_F(LoginFlow, SigningInWithTheButtonCancelledOrAccepted) {
    boot();
    ASSERT_GE(untilActive("TapTapScene", 120), 0);
    ASSERT_GE(untilLogged("当前未登录", 30), 0);
    // The panel needs no null check of its own, since the button's path runs through it.
    engine::Object* panel = find("LoginPanel");
    engine::Object* button = find("LoginPanel/LoginButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());

    // A result with no account. The code and message given here are the ones the log line below
    // must repeat.
    store_->signInAnswer = SignInResult{std::nullopt, true, 80002, "cancelled"};
    button->GetComponent<engine::ui::Button>()->Click();
    // Checked with no frame in between, so the click itself has to hide the panel.
    EXPECT_FALSE(panel->activeSelf()) << "hidden while the store's sign-in runs";
    ASSERT_GE(untilLogged("登录取消", 30), 0);
    EXPECT_TRUE(logs.contains("encounter exception:80002 message:cancelled"));
    EXPECT_TRUE(panel->activeSelf()) << "the player can try again";

    // The same button is clicked again, so a cancelled attempt must leave it working.
    store_->signInAnswer = SignInResult{user_, false, 0, ""};
    store_->ageCheckAutoAnswer = 500;
    button->GetComponent<engine::ui::Button>()->Click();
    ASSERT_GE(untilLogged("login sucess:", 30), 0);
    EXPECT_GE(untilActive("LogoScene", 200), 0);
}

TEST_F(LoginFlow, TheLocalStoreSignsInAndNoCredentialReachesALogTheSaveOrTheAnalytics) {
    // The values are set before boot() so that they are in place for the whole run, and TearDown
    // empties them again.
    StoreCredentials::build() = {"rb2Jr5FtO1pVc3Oo4E", "T0lSqJ2k3U5g3Q8i2Y4s2J3w2M7q0O7u3F4d5F8g",
                                 "https://store-api.riverbloom.example.org"};
    auto local = std::make_unique<LocalAccountService>();
    local->signInSeconds = 0.2f;
    AccountService::install(std::move(local));
    boot();
    ASSERT_GE(untilActive("TapTapScene", 120), 0);
    ASSERT_GE(untilLogged("当前未登录", 30), 0);
    find("LoginPanel/LoginButton")->GetComponent<engine::ui::Button>()->Click();
    ASSERT_GE(untilActive("LogoScene", 300), 0);
    EXPECT_TRUE(fs::exists(LocalAccountService::accountPath())) << "the account is remembered";

    const StoreCredentials& secret = StoreCredentials::build();
    // Fourteen stars replace the first fourteen characters of the client id and the rest stays
    // readable. The loops below search for whole values, so this masked line passes them.
    EXPECT_TRUE(logs.contains("**************" + secret.clientId.substr(14))) << "masked, not absent";
    for (const engine::LogLine& line : logs.lines())
        for (const std::string& value : {secret.clientId, secret.clientToken, secret.serverUrl})
            EXPECT_EQ(line.text.find(value), std::string::npos) << line.text;
    // The walk takes in whatever the run wrote below the data directory, so a new kind of file
    // there is covered without changing the test.
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(data_)) {
        if (!file.is_regular_file()) continue;
        std::string text = engine::files::readText(file.path()).value_or("");
        for (const std::string& value : {secret.clientId, secret.clientToken, secret.serverUrl})
            EXPECT_EQ(text.find(value), std::string::npos) << file.path();
    }
}

}  // namespace
