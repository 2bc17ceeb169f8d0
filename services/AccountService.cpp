/*
 * Holds the one installed account service, creating the local one on first use, and runs
 * completions from an engine routine so they fire outside the caller.
 */
#include "services/AccountService.hpp"

#include "engine/core/Routine.hpp"
#include "services/LocalAccountService.hpp"

namespace {

std::unique_ptr<AccountService> gService;

// Taking fn by value keeps it alive in the coroutine across the wait. A zero or negative delay
// still waits one frame.
engine::Routine deliver(std::function<void()> fn, float seconds) {
    if (seconds > 0)
        co_await engine::waitRealtime(seconds);
    else
        co_await engine::nextFrame();
    fn();
}

}  // namespace

std::string StoreUser::describe() const { return "{objectId: " + objectId + ", name: " + name + "}"; }

AccountService& AccountService::current() {
    if (!gService) gService = std::make_unique<LocalAccountService>();
    return *gService;
}

void AccountService::install(std::unique_ptr<AccountService> service) { gService = std::move(service); }

void deliverLater(std::function<void()> fn, float realSeconds) {
    // Owned by nobody: a completion still arrives after the scene that asked has gone.
    engine::routines::start(nullptr, deliver(std::move(fn), realSeconds));
}
