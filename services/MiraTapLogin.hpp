#pragma once
// The login screen of the store build (scene "TapTapScene"): starts the store SDK and its
// age-check kit, signs the player in (or finds the remembered account), waits for the age
// check and moves on to "LogoScene"; an age-check refusal signs out and starts the screen
// again. Needs in its scene: the "signed in" panel's canvas group, the sign-in button and the
// privacy notice.

#include <cstdint>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine::ui {
class CanvasGroup;
}
class MiraPrivacy;

class MiraTapLogin : public engine::Component {
public:
    engine::Handle<engine::ui::CanvasGroup> loginSucceed;
    engine::Handle<engine::Object> loginButton;
    engine::Handle<MiraPrivacy> privacy;
    /// The store's client id for this game: a build setting, not scene data.
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = true;
    bool showSwitchAccount = false;
    bool canPlay = true;

    MiraTapLogin();
    void Awake() override;
    void Start() override;

    void LoginButtonClick();
    void TestLogin();
    void LoginSucceed();

    /// The age-check kit's answer; it may come after this screen has gone.
    static void onAgeCheckResult(int32_t code);

private:
    engine::Routine checkRemembered();
    engine::Routine LoginTapTap();
    engine::Routine loginSucceedSteps();
    void showLoginButton(bool shown);
};
