/*
 * Stands in for the store SDK by writing each SDK call into one ordered log and answering from
 * preset fields. Account answers go through deliverLater, so callers meet them as later callbacks.
 * signIn, signOut and currentUser share the remembered account, while the age check has its own
 * path: ageCheckInit stores the callback that answerAgeCheck later calls.
 */
#include "services/ScriptedAccountService.hpp"

#include <algorithm>

void ScriptedAccountService::answerAgeCheck(int32_t code) {
    // Before ageCheckInit has stored a callback, an answer is dropped silently.
    if (onResult_) onResult_(code);
}

int ScriptedAccountService::count(const std::string& call) const {
    // Compares whole entries, arguments included: with "ageCheckStartup:true:u1" in the log,
    // counting "ageCheckStartup" gives 0.
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void ScriptedAccountService::initialise(const StoreConfig& c) {
    config = c;
    calls.push_back("initialise");
}
void ScriptedAccountService::enableAdvertiserIdCollection() {
    calls.push_back("enableAdvertiserIdCollection");
}

void ScriptedAccountService::ageCheckInit(const AgeCheckConfig& c, std::function<void(int32_t)> onResult,
                                          std::function<void(const std::string&)> /*onFailure*/) {
    calls.push_back("ageCheckInit:" + c.gameIdentifier);
    // One callback is kept, so a second init replaces the first; the failure callback is ignored
    // and never runs.
    onResult_ = std::move(onResult);
}

void ScriptedAccountService::currentUser(std::function<void(std::optional<StoreUser>)> done) {
    calls.push_back("currentUser");
    // Copied now, so a sign-out before delivery does not alter this answer.
    std::optional<StoreUser> user = remembered;
    deliverLater([done, user] { done(user); });
}

void ScriptedAccountService::signIn(std::function<void(SignInResult)> done) {
    calls.push_back("signIn");
    SignInResult answer = signInAnswer;
    // Stored before the callback runs; an answer without a user leaves the earlier account
    // remembered.
    if (answer.user) remembered = answer.user;
    deliverLater([done, answer] { done(answer); });
}

void ScriptedAccountService::ageCheckStartup(bool flag, const std::string& objectId) {
    calls.push_back(std::string("ageCheckStartup:") + (flag ? "true:" : "false:") + objectId);
    if (ageCheckAutoAnswer) {
        int32_t code = *ageCheckAutoAnswer;
        // Through the service, not a captured callback: a later ageCheckInit replaces it.
        deliverLater([this, code] { answerAgeCheck(code); });
    }
}

void ScriptedAccountService::ageCheckEnterGame() { calls.push_back("ageCheckEnterGame"); }
void ScriptedAccountService::ageCheckExit() { calls.push_back("ageCheckExit"); }

void ScriptedAccountService::signOut(std::function<void()> done) {
    calls.push_back("signOut");
    // Forgotten at once, so a currentUser call made before done runs already finds nobody.
    remembered.reset();
    deliverLater(std::move(done));
}

void ScriptedAccountService::analyticsSetUser(const std::string& objectId) {
    calls.push_back("setUser:" + objectId);
}
void ScriptedAccountService::analyticsSetName(const std::string& name) { calls.push_back("setName:" + name); }
void ScriptedAccountService::trackEvent(const std::string& name, const std::string& properties) {
    calls.push_back("trackEvent:" + name + ":" + properties);
}
void ScriptedAccountService::userInitialise(const std::string& properties) {
    calls.push_back("userInitialise:" + properties);
}
void ScriptedAccountService::userUpdate(const std::string& properties) {
    calls.push_back("userUpdate:" + properties);
}
