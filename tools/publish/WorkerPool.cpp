/*
 * Shares job indexes out through one atomic counter, with the calling thread working beside the
 * pool.
 */
#include "publish/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace beatfall {

void WorkerPool::forEach(std::size_t count, const std::function<void(std::size_t)>& job, unsigned threads) {
    if (threads == 0) threads = std::max(1U, std::thread::hardware_concurrency());
    const auto workers = static_cast<std::size_t>(std::min<std::size_t>(threads, count));
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        // A throwing job ends only itself; its thread goes on to the next index.
        for (std::size_t index = next++; index < count; index = next++) {
            try {
                job(index);
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::jthread> pool;
    // Starts at 1 because the caller is a worker too.
    for (std::size_t i = 1; i < workers; ++i) pool.emplace_back(work);
    work();
    // Destroying a jthread joins it, so `failure` is read below without the lock.
    pool.clear();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace beatfall
