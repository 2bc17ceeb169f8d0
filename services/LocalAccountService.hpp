#pragma once
// The desktop's stand-in for the store account SDK. The signed-in account is remembered in
// the data folder ("account.json": an id and a name, nothing secret); sign-in takes a moment
// and can be cancelled with Escape; the age check lets everyone play (answer 500) unless told
// otherwise. Every analytics call is appended as one JSON line to "analytics.jsonl" in the
// state folder, so a player can read exactly what a store build would send.

#include <filesystem>
#include <memory>

#include "services/AccountService.hpp"

class LocalAccountService : public AccountService {
public:
    /// The age check's answer to every start.
    int32_t ageCheckAnswer = 500;
    /// How long the local sign-in takes, in real seconds; Escape during it cancels.
    float signInSeconds = 1.0f;

    void initialise(const StoreConfig& config) override;
    void enableAdvertiserIdCollection() override;
    void ageCheckInit(const AgeCheckConfig& config, std::function<void(int32_t)> onResult,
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

    static std::filesystem::path accountPath();
    static std::filesystem::path analyticsPath();

private:
    std::function<void(int32_t)> onResult_;
    std::shared_ptr<bool> signingIn_ = std::make_shared<bool>(false);
};
