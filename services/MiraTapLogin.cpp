#include "services/MiraTapLogin.hpp"

#include <memory>
#include <optional>

#include "core/BuildSettingsLoader.hpp"
#include "core/Const.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "services/AccountService.hpp"
#include "services/MiraPrivacy.hpp"
#include "services/StoreCredentials.hpp"

namespace {

constexpr int32_t kMayPlay = 500;
constexpr int32_t kCancelled = 80002;
constexpr float kPanelFade = 0.3f;  ///< seconds
constexpr float kPanelHold = 1.5f;  ///< seconds

/// The screen the age check answers to, if it is still there.
engine::Handle<MiraTapLogin> gScreen;

template <class T>
struct Pending {
    bool done = false;
    T value{};
};

}  // namespace

MiraTapLogin::MiraTapLogin() : gameIdentifier(StoreCredentials::build().clientId) {}

void MiraTapLogin::Awake() {
    gScreen = engine::Handle<MiraTapLogin>(this);
    if (auto* group = loginSucceed.get()) group->alpha = 0;

    AccountService& sdk = AccountService::current();
    const StoreCredentials& credentials = StoreCredentials::build();
    StoreConfig config;
    config.clientId = gameIdentifier;
    config.clientToken = credentials.clientToken;
    config.serverUrl = credentials.serverUrl;
    config.gameVersion = BuildSettingsLoader::Version;
    sdk.initialise(config);
    sdk.enableAdvertiserIdCollection();

    AgeCheckConfig age{gameIdentifier, useTimeLimit, usePaymentLimit, showSwitchAccount};
    // The kit's failure messages carry nothing the screen acts on.
    sdk.ageCheckInit(age, &MiraTapLogin::onAgeCheckResult, [](const std::string&) {});
}

void MiraTapLogin::Start() { StartCoroutine(checkRemembered()); }

engine::Routine MiraTapLogin::checkRemembered() {
    auto user = std::make_shared<Pending<std::optional<StoreUser>>>();
    AccountService::current().currentUser([user](std::optional<StoreUser> u) {
        user->value = std::move(u);
        user->done = true;
    });
    // A plain pointer in the predicate: the local keeps the state alive, and GCC 12 destroys a
    // co_await temporary twice, which a capture that owns something (a shared_ptr) does not survive.
    co_await engine::until([pending = user.get()] { return pending->done; });
    if (user->value) {
        if (MiraPrivacy* p = privacy.get()) p->Close();
        engine::log::info("已登录");
        LoginSucceed();
    } else {
        engine::log::info("当前未登录");
    }
}

void MiraTapLogin::LoginButtonClick() { StartCoroutine(LoginTapTap()); }

engine::Routine MiraTapLogin::LoginTapTap() {
    showLoginButton(false);
    auto result = std::make_shared<Pending<SignInResult>>();
    AccountService::current().signIn([result](SignInResult r) {
        result->value = std::move(r);
        result->done = true;
    });
    co_await engine::until([pending = result.get()] { return pending->done; });
    const SignInResult& r = result->value;
    if (r.user) {
        engine::log::info("login sucess:" + r.user->describe());
        // The nickname and avatar come with the user record; nothing on this screen shows them yet.
        LoginSucceed();
        co_return;
    }
    if (r.storeError) {
        engine::log::info("encounter exception:" + std::to_string(r.code) + " message:" + r.message);
        if (r.code == kCancelled) engine::log::info("登录取消");
    }
    engine::log::info("sign-in failed: " + r.message);
    showLoginButton(true);
}

void MiraTapLogin::TestLogin() { LoginSucceed(); }

void MiraTapLogin::LoginSucceed() { StartCoroutine(loginSucceedSteps()); }

engine::Routine MiraTapLogin::loginSucceedSteps() {
    engine::log::info("LoginSucceed");
    if (!canPlay) {
        engine::log::info("防沉迷拦住了");
        showLoginButton(true);
        co_return;
    }
    auto user = std::make_shared<Pending<std::optional<StoreUser>>>();
    AccountService& sdk = AccountService::current();
    sdk.currentUser([user](std::optional<StoreUser> u) {
        user->value = std::move(u);
        user->done = true;
    });
    co_await engine::until([pending = user.get()] { return pending->done; });
    if (!user->value) {
        engine::log::warning("LoginSucceed: no signed-in store user");
        co_return;
    }
    AccountService& now = AccountService::current();
    now.ageCheckStartup(true, user->value->objectId);
    now.analyticsSetUser(user->value->objectId);
    now.analyticsSetName(user->value->name);
    showLoginButton(false);

    engine::Handle<engine::ui::CanvasGroup> panel = loginSucceed;
    engine::Handle<MiraTapLogin> self(this);
    engine::Sequence seq = engine::tween::sequence();
    seq.append(engine::tween::to([panel] { return panel ? panel->alpha : 1.0f; },
                                 [panel](float a) {
                                     if (panel) panel->alpha = a;
                                 },
                                 1.0f, kPanelFade));
    seq.appendInterval(kPanelHold);
    seq.appendCallback([] { Const::loadNextScene("LogoScene", true); });
    seq.setLink([self] { return static_cast<bool>(self); });
}

void MiraTapLogin::onAgeCheckResult(int32_t code) {
    MiraTapLogin* screen = gScreen.get();
    switch (code) {
        case kMayPlay:
            AccountService::current().ageCheckEnterGame();
            engine::log::info("玩家登录后判断当前玩家可以进行游戏");
            if (screen) screen->canPlay = true;
            return;
        case 1001:
        case 1030:
        case 9002: {
            engine::log::info("防沉迷返回不成功：" + std::to_string(code));
            if (screen) screen->canPlay = false;
            // Stops the success sequence before its scene change, so the player comes back here.
            engine::tween::killAll();
            AccountService& sdk = AccountService::current();
            sdk.ageCheckExit();
            sdk.signOut([] {});
            Const::loadNextScene("TapTapScene", true);
            return;
        }
        default:
            return;
    }
}

void MiraTapLogin::showLoginButton(bool shown) {
    if (engine::Object* button = loginButton.get()) button->SetActive(shown);
}
