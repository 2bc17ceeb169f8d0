#include "services/MiraTapLogout.hpp"

#include <memory>
#include <optional>

#include "core/BuildSettingsLoader.hpp"
#include "core/Const.hpp"
#include "engine/core/Log.hpp"
#include "services/AccountService.hpp"

void MiraTapLogout::Start() {
    if (BuildSettingsLoader::LS().useVeloSDK) return;
    StartCoroutine(checkSignedIn());
}

engine::Routine MiraTapLogout::checkSignedIn() {
    struct State {
        bool done = false;
        bool signedIn = false;
    };
    auto state = std::make_shared<State>();
    AccountService::current().currentUser([state](std::optional<StoreUser> user) {
        state->signedIn = user.has_value();
        state->done = true;
    });
    // A plain pointer in the predicate: the local keeps the state alive, and GCC 12 destroys a
    // co_await temporary twice, which a capture that owns something (a shared_ptr) does not survive.
    co_await engine::until([pending = state.get()] { return pending->done; });
    if (state->signedIn) {
        engine::log::info("已登录");
    } else {
        engine::log::info("当前未登录");
        gameObject().SetActive(false);
    }
}

void MiraTapLogout::TapLogout() {
    if (BuildSettingsLoader::LS().useVeloSDK) return;
    StartCoroutine(logout());
}

engine::Routine MiraTapLogout::logout() {
    AccountService& sdk = AccountService::current();
    sdk.ageCheckExit();
    auto done = std::make_shared<bool>(false);
    sdk.signOut([done] { *done = true; });
    co_await engine::until([pending = done.get()] { return *pending; });
    Const::loadNextScene("TapTapScene", true);
}
