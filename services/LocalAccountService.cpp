#include "services/LocalAccountService.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Files.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/JsonLines.hpp"
#include "engine/platform/Secrets.hpp"

using nlohmann::json;

namespace {

constexpr int32_t kCancelled = 80002;

std::optional<StoreUser> readAccount() {
    auto text = engine::files::readText(LocalAccountService::accountPath());
    if (!text) return std::nullopt;
    json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("objectId") || !doc["objectId"].is_string()) return std::nullopt;
    StoreUser user;
    user.objectId = doc["objectId"].get<std::string>();
    if (doc.contains("name") && doc["name"].is_string()) user.name = doc["name"].get<std::string>();
    user.nickname = user.name;
    return user;
}

std::string newObjectId() {
    static const char* digits = "0123456789abcdef";
    auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::string id;
    for (int i = 0; i < 24; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        id += digits[(seed >> 59) & 0xF];
    }
    return id;
}

void record(json line) {
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    engine::platform::appendJsonLine(LocalAccountService::analyticsPath(), line.dump());
}

engine::Routine localSignIn(float seconds, std::function<void(SignInResult)> done,
                            std::shared_ptr<bool> busy) {
    double end = engine::Time::realtimeSinceStartup + seconds;
    SignInResult result;
    for (;;) {
        co_await engine::nextFrame();
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            result.storeError = true;
            result.code = kCancelled;
            result.message = "sign-in cancelled by the player";
            break;
        }
        if (engine::Time::realtimeSinceStartup >= end) {
            StoreUser user = readAccount().value_or(StoreUser{newObjectId(), "Riverbloom player", {}, {}});
            user.nickname = user.name;
            json doc{{"objectId", user.objectId}, {"name", user.name}};
            std::string error;
            if (!engine::Paths::ensure(LocalAccountService::accountPath().parent_path()) ||
                !engine::files::writeAtomic(LocalAccountService::accountPath(), doc.dump(2), &error)) {
                result.message = "cannot remember the account: " + error;
                break;
            }
            result.user = user;
            break;
        }
    }
    *busy = false;
    done(result);
}

}  // namespace

std::filesystem::path LocalAccountService::accountPath() {
    return engine::Paths::persistentDataPath() / "account.json";
}
std::filesystem::path LocalAccountService::analyticsPath() {
    return engine::Paths::logPath() / "analytics.jsonl";
}

void LocalAccountService::initialise(const StoreConfig& config) {
    using engine::platform::maskSecret;
    engine::log::info("store SDK ready: client " + maskSecret(config.clientId) + ", token " +
                      maskSecret(config.clientToken) + ", server " + maskSecret(config.serverUrl) +
                      ", region " + config.region);
    // The credentials never go into the record: they identify the game, not the player.
    record({{"call", "configure"},
            {"analyticsEnabled", config.analyticsEnabled},
            {"channel", config.channel},
            {"gameVersion", config.gameVersion},
            {"advertiserIdCollection", config.advertiserIdCollection}});
}

void LocalAccountService::enableAdvertiserIdCollection() {
    record({{"call", "enableAdvertiserIdCollection"}});
}

void LocalAccountService::ageCheckInit(const AgeCheckConfig& /*config*/,
                                       std::function<void(int32_t)> onResult,
                                       std::function<void(const std::string&)> /*onFailure*/) {
    // Everyone may play here: the limits the config asks for have nothing to enforce.
    onResult_ = std::move(onResult);
}

void LocalAccountService::currentUser(std::function<void(std::optional<StoreUser>)> done) {
    std::optional<StoreUser> user = readAccount();
    deliverLater([done, user] { done(user); });
}

void LocalAccountService::signIn(std::function<void(SignInResult)> done) {
    if (*signingIn_) {
        deliverLater([done] { done(SignInResult{std::nullopt, false, 0, "a sign-in is already running"}); });
        return;
    }
    *signingIn_ = true;
    engine::log::info("local store: signing in (Escape cancels)");
    engine::routines::start(nullptr, localSignIn(signInSeconds, std::move(done), signingIn_));
}

void LocalAccountService::ageCheckStartup(bool /*flag*/, const std::string& /*objectId*/) {
    int32_t answer = ageCheckAnswer;
    auto callback = onResult_;
    // The kit answers a moment later, like the real check does after its own dialog.
    deliverLater(
        [callback, answer] {
            if (callback) callback(answer);
        },
        0.3f);
}

void LocalAccountService::ageCheckEnterGame() { engine::log::info("local store: age check, game entered"); }
void LocalAccountService::ageCheckExit() { engine::log::info("local store: age check signed out"); }

void LocalAccountService::signOut(std::function<void()> done) {
    std::error_code ec;
    std::filesystem::remove(accountPath(), ec);
    deliverLater(std::move(done));
}

void LocalAccountService::analyticsSetUser(const std::string& objectId) {
    record({{"call", "setUser"}, {"objectId", objectId}});
}
void LocalAccountService::analyticsSetName(const std::string& name) {
    record({{"call", "setName"}, {"name", name}});
}
void LocalAccountService::trackEvent(const std::string& name, const std::string& properties) {
    record({{"call", "trackEvent"}, {"event", name}, {"properties", properties}});
}
void LocalAccountService::userInitialise(const std::string& properties) {
    record({{"call", "userInitialise"}, {"properties", properties}});
}
void LocalAccountService::userUpdate(const std::string& properties) {
    record({{"call", "userUpdate"}, {"properties", properties}});
}
