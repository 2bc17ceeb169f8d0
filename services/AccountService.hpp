#pragma once
// The game-store account SDK as the game uses it: configuration, the signed-in user, sign-in
// and sign-out, the age-check kit and the analytics service. Every completion arrives on the
// main thread in a later frame, never inside the call that asked for it.
// One service is installed for the whole run; the desktop's own stands in by default.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct StoreUser {
    std::string objectId;
    std::string name;
    std::string nickname;
    std::string avatar;

    /// The record as the login log line shows it (no credentials in it).
    std::string describe() const;
};

/// What the login screen hands the SDK when it starts. The client id, client token and
/// server address are the build's credentials.
struct StoreConfig {
    std::string clientId;
    std::string clientToken;
    std::string serverUrl;
    std::string region = "China";
    bool analyticsEnabled = true;
    std::string channel = "TapTap";
    std::string gameVersion;
    bool advertiserIdCollection = true;
};

struct AgeCheckConfig {
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = true;
    bool showSwitchAccount = false;
};

struct SignInResult {
    std::optional<StoreUser> user;
    /// A failure the store SDK reports with a code (80002: the player cancelled).
    bool storeError = false;
    int32_t code = 0;
    std::string message;
};

class AccountService {
public:
    virtual ~AccountService() = default;

    virtual void initialise(const StoreConfig& config) = 0;
    virtual void enableAdvertiserIdCollection() = 0;
    /// The result callback gets the kit's answer code (500 may play; 1001, 1030, 9002 refused).
    virtual void ageCheckInit(const AgeCheckConfig& config, std::function<void(int32_t code)> onResult,
                              std::function<void(const std::string& message)> onFailure) = 0;
    virtual void currentUser(std::function<void(std::optional<StoreUser>)> done) = 0;
    virtual void signIn(std::function<void(SignInResult)> done) = 0;
    /// Starts the age check for a user; its answer comes later through the result callback.
    virtual void ageCheckStartup(bool flag, const std::string& objectId) = 0;
    virtual void ageCheckEnterGame() = 0;
    virtual void ageCheckExit() = 0;
    virtual void signOut(std::function<void()> done) = 0;

    virtual void analyticsSetUser(const std::string& objectId) = 0;
    virtual void analyticsSetName(const std::string& name) = 0;
    virtual void trackEvent(const std::string& name, const std::string& properties) = 0;
    virtual void userInitialise(const std::string& properties) = 0;
    virtual void userUpdate(const std::string& properties) = 0;

    /// The installed service (the desktop's local one unless another was installed).
    static AccountService& current();
    /// Installs a service for the rest of the run; null goes back to the local one.
    static void install(std::unique_ptr<AccountService> service);
};

/// Runs fn on the main thread after `realSeconds` (0: in the next frame): how the services
/// deliver their completions.
void deliverLater(std::function<void()> fn, float realSeconds = 0);
