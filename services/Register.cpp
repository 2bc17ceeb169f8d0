/*
 * Connects the service components to the engine's type registry and the game core to its services.
 * The helpers in the unnamed namespace pair strings with member pointers, and registerServiceTypes
 * passes them to the registry with each class's own name string. It then fills the hooks in
 * Const::platform with small lambdas, so code that knows only Const can reach achievements and
 * analytics without including the service headers. The lambdas capture nothing and look their
 * service up when they run.
 */
#include "services/Register.hpp"

#include "core/Const.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "services/AccountService.hpp"
#include "services/AchiecementTest.hpp"
#include "services/AchievementService.hpp"
#include "services/AchievementToast.hpp"
#include "services/MiraAgeTips.hpp"
#include "services/MiraPrivacy.hpp"
#include "services/MiraTapLogin.hpp"
#include "services/MiraTapLogout.hpp"
#include "services/MiraVeloLogin.hpp"

using engine::TypeBuilder;

namespace {

void reflectTapLogin(TypeBuilder<MiraTapLogin>& t) {
    // gameIdentifier is the build's client id: it comes with the build, never from a scene.
    t.field("loginSucceed", &MiraTapLogin::loginSucceed)
        .field("loginButton", &MiraTapLogin::loginButton)
        .field("privacy", &MiraTapLogin::privacy)
        .field("useTimeLimit", &MiraTapLogin::useTimeLimit)
        .field("usePaymentLimit", &MiraTapLogin::usePaymentLimit)
        .field("showSwitchAccount", &MiraTapLogin::showSwitchAccount)
        .field("canPlay", &MiraTapLogin::canPlay);
    // LoginSucceed is public as well but is not listed, so this table offers only the two methods
    // below by name.
    t.method("LoginButtonClick", &MiraTapLogin::LoginButtonClick)
        .method("TestLogin", &MiraTapLogin::TestLogin);
}

// Binds a method only, since the class declares no fields of its own.
void reflectTapLogout(TypeBuilder<MiraTapLogout>& t) { t.method("TapLogout", &MiraTapLogout::TapLogout); }

void reflectVeloLogin(TypeBuilder<MiraVeloLogin>& t) {
    t.field("loginSucceed", &MiraVeloLogin::loginSucceed)
        .field("loginButton", &MiraVeloLogin::loginButton)
        .field("popup", &MiraVeloLogin::popup);
    // VeloLogin has an empty body in its class, so calling it by this name does nothing.
    t.method("VeloLogin", &MiraVeloLogin::VeloLogin);
}

void reflectPrivacy(TypeBuilder<MiraPrivacy>& t) {
    t.field("url", &MiraPrivacy::url).field("page", &MiraPrivacy::page);
    t.method("Open", &MiraPrivacy::Open)
        .method("Agree", &MiraPrivacy::Agree)
        .method("Close", &MiraPrivacy::Close)
        .method("Show", &MiraPrivacy::Show);
}

void reflectAgeTips(TypeBuilder<MiraAgeTips>& t) {
    t.field("AgeTipsBoard", &MiraAgeTips::AgeTipsBoard);
    t.method("OpenBoard", &MiraAgeTips::OpenBoard).method("CloseBoard", &MiraAgeTips::CloseBoard);
}

void reflectAchievementTest(TypeBuilder<AchiecementTest>& t) {
    // Each string is bound to the member spelled the same way, so the order 1, 3, 2, 4 mixes up no
    // values.
    t.field("i_1", &AchiecementTest::i_1)
        .field("i_3", &AchiecementTest::i_3)
        .field("i_2", &AchiecementTest::i_2)
        .field("i_4", &AchiecementTest::i_4);
}

void reflectToast(TypeBuilder<AchievementToast>& t) {
    t.field("group", &AchievementToast::group)
        .field("picture", &AchievementToast::picture)
        .field("heading", &AchievementToast::heading)
        .field("label", &AchievementToast::label);
}

}  // namespace

void registerServiceTypes() {
    auto& types = engine::types();
    // The quoted names are plain strings that the compiler does not compare with the classes:
    // renaming a class leaves its registered name as it was, and a mistyped string still compiles.
    types.add<MiraTapLogin>("MiraTapLogin", reflectTapLogin);
    types.add<MiraTapLogout>("MiraTapLogout", reflectTapLogout);
    types.add<MiraVeloLogin>("MiraVeloLogin", reflectVeloLogin);
    types.add<MiraPrivacy>("MiraPrivacy", reflectPrivacy);
    types.add<MiraAgeTips>("MiraAgeTips", reflectAgeTips);
    types.add<AchiecementTest>("AchiecementTest", reflectAchievementTest);
    // Registered without a helper, so no field or method is bound for it here.
    types.add<testTrophiesController>("testTrophiesController");
    types.add<AchievementToast>("AchievementToast", reflectToast);

    // inst() is called inside the lambda, so installing the hook does not touch the achievement
    // service; the index is passed on unchanged.
    Const::platform.unlockAchievement = [](int32_t index) { AchievementService::inst().unlock(index); };
    Const::platform.updateGameProgress = [](float percent) {
        AchievementService::inst().updateProgress(percent);
    };
    // current() is asked again at each event, so the hook keeps no reference to the account
    // service that was current at registration.
    Const::platform.trackEvent = [](const std::string& event, const std::string& property) {
        AccountService::current().trackEvent(event, property);
    };
    Const::platform.userInitialise = [](const std::string& properties) {
        AccountService::current().userInitialise(properties);
    };
    Const::platform.userUpdate = [](const std::string& properties) {
        AccountService::current().userUpdate(properties);
    };
}
