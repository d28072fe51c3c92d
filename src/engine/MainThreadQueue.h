#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace beatfall {

// Work handed to the game's main thread. Any thread may post; the engine runs what was posted at the start of
// the next frame's update, in posting order, so that a completion from a vendor's worker thread reaches the game
// where every other callback runs.
class MainThreadQueue {
public:
    void post(std::function<void()> task);
    // Runs what was posted before this call; a task posted by a running task waits for the next frame. An
    // exception of one task is logged and the others still run. Main thread only.
    std::size_t runPending();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace beatfall
