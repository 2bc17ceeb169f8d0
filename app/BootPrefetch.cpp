/*
 * Makes the listed asset files on one worker thread and holds the result until releaseIfDone lets
 * it go.
 */
#include "app/BootPrefetch.hpp"

#include <system_error>

#include "engine/data/ScenePreparer.hpp"

namespace app {

BootPrefetch::~BootPrefetch() {
    // Set before the join, so the worker can see it and need not finish the whole list.
    cancelled_ = true;
    if (worker_.joinable()) worker_.join();
}

void BootPrefetch::start(std::vector<std::string> files) {
    try {
        worker_ = std::thread([this, files = std::move(files)] {
            // Stored before done_ is set, so releaseIfDone touches made_ only after the worker has
            // written it.
            made_ = engine::prepareFiles(files, cancelled_);
            done_ = true;
        });
    } catch (const std::system_error&) {
        done_ = true;  // the first frame makes them, as without a worker
    }
}

bool BootPrefetch::releaseIfDone() {
    if (!done_) return false;
    if (worker_.joinable()) worker_.join();
    made_.reset();
    return true;
}

}  // namespace app
