/*
 * Spreads numbered bands of work over a small process-wide set of threads, with the calling thread
 * taking bands too. A call publishes the job under the mutex and wakes the workers; all of them
 * then draw indices from one shared counter until it reaches the count. The call returns once
 * every band is done. There is a single job slot, so calls must not overlap or nest.
 */
#include "engine/render/RowBands.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine::RowBands {

namespace {

// The cores this process may run on: a process held to two of many cores (taskset, a
// container's cpuset) gains nothing from more drawing threads than that.
int usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
    return std::max(1, int(std::thread::hardware_concurrency()));
}

class Pool {
public:
    static Pool& get() {
        static Pool pool;
        return pool;
    }
    void run(int count, const std::function<void(int)>& band) {
        if (threads_.empty()) {
            for (int i = 0; i < count; ++i) band(i);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &band;
            count_ = count;
            next_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        work(band, count);
        std::unique_lock<std::mutex> lock(mutex_);
        // By now every index is claimed, but workers may still be inside their last band;
        // returning earlier would leave them using the caller's function after its lifetime.
        idle_.wait(lock, [&] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    Pool() {
        // The caller is the extra thread: 8 cores give 3 workers, 2 give 1, and 1 gives none, so
        // run() loops inline.
        int workers = std::min(3, usableCores() - 1);
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { loop(); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void work(const std::function<void(int)>& band, int count) {
        // fetch_add hands each index to exactly one thread; the counter ends past count, which is
        // harmless as run() resets it.
        for (int i; (i = next_.fetch_add(1)) < count;) band(i);
    }
    void loop() {
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* job = nullptr;
            int count = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                job = job_;
                count = count_;
                if (!job) continue;  // woke after that copy was already done
                // Counted under the same lock that read job_, so run() cannot clear the job
                // between the two.
                ++busy_;
            }
            work(*job, count);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (--busy_ == 0) idle_.notify_all();
            }
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
};

}  // namespace

void run(int count, const std::function<void(int)>& band) { Pool::get().run(count, band); }

}  // namespace engine::RowBands
