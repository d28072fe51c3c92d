#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "support/ScreenHarness.h"

namespace beatfall::testing {

// Runs frames until the condition holds. Background decodes run on real threads, so the limit is in real time,
// not in the backend's simulated time, which races ahead of them.
inline bool runFramesUntil(ScreenHarness& harness, const std::function<bool()>& condition, double realSeconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        harness.runFor(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs frames for at least this much real time: long enough for any decode that was started to have finished.
inline void runFramesFor(ScreenHarness& harness, double realSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    runFramesUntil(
        harness, [&] { return std::chrono::steady_clock::now() > deadline; }, realSeconds + 1);
}

}  // namespace beatfall::testing
