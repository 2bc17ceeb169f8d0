#pragma once
// An account service that answers as a test says: the remembered account, the sign-in's
// outcome, and age-check answers sent at any moment. It writes down every call in order
// ("signIn", "ageCheckStartup:<id>", "trackEvent:#loadScene:level2", ...).

#include <string>
#include <vector>

#include "services/AccountService.hpp"

class ScriptedAccountService : public AccountService {
public:
    /// The account the SDK remembers (what currentUser answers).
    std::optional<StoreUser> remembered;
    /// What the next sign-in answers; a success also becomes the remembered account.
    SignInResult signInAnswer;
    /// An answer the age check sends by itself, a frame after each start; none: the test sends it.
    std::optional<int32_t> ageCheckAutoAnswer;
    std::vector<std::string> calls;
    StoreConfig config;

    /// Sends an age-check answer now, as the kit does whenever it likes.
    void answerAgeCheck(int32_t code);
    int count(const std::string& call) const;

    void initialise(const StoreConfig& c) override;
    void enableAdvertiserIdCollection() override;
    void ageCheckInit(const AgeCheckConfig& c, std::function<void(int32_t)> onResult,
                      std::function<void(const std::string&)> onFailure) override;
    void currentUser(std::function<void(std::optional<StoreUser>)> done) override;
    void signIn(std::function<void(SignInResult)> done) override;
    void ageCheckStartup(bool flag, const std::string& objectId) override;
    void ageCheckEnterGame() override;
    void ageCheckExit() override;
    void signOut(std::function<void()> done) override;
    void analyticsSetUser(const std::string& objectId) override;
    void analyticsSetName(const std::string& name) override;
    void trackEvent(const std::string& name, const std::string& properties) override;
    void userInitialise(const std::string& properties) override;
    void userUpdate(const std::string& properties) override;

private:
    std::function<void(int32_t)> onResult_;
};
