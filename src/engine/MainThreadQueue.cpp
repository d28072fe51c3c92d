/*
 * Keeps posted tasks in a locked list, which the main thread takes whole and then runs without the
 * lock.
 */
#include "engine/MainThreadQueue.h"

#include <exception>

#include "engine/Log.h"

namespace beatfall {

void MainThreadQueue::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::runPending() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        // Once the list is swapped out the lock can go, so a running task may post without
        // deadlock.
        due.swap(tasks_);
    }
    for (auto& task : due) {
        try {
            task();
        } catch (const std::exception& error) {
            Log::error("a task handed to the main thread failed: ", error.what());
        }
    }
    return due.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace beatfall
