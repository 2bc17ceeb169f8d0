#pragma once
// The first pictures a window shows are made on a worker while the window opens, instead of on
// the first frame. What it made is held until the scenes that show it have loaded.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace app {

class BootPrefetch {
public:
    BootPrefetch() = default;
    ~BootPrefetch();
    BootPrefetch(const BootPrefetch&) = delete;
    BootPrefetch& operator=(const BootPrefetch&) = delete;

    /// Starts preparing these asset files ("resources/splash.json", "scenes/Logo0.json").
    void start(std::vector<std::string> files);
    /// Once the worker is done, lets go of what it made; true when nothing is held any more.
    bool releaseIfDone();

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> done_{false};
    std::shared_ptr<void> made_;
    std::thread worker_;
};

}  // namespace app
