#pragma once

#include <chrono>

namespace beatfall {

// How long a request may take: to connect, and in all (connect, redirects and body). A request that runs over
// either ends as WebOutcome::TimedOut.
struct WebTimeouts {
    std::chrono::milliseconds connect{15'000};
    std::chrono::milliseconds total{120'000};
};

}  // namespace beatfall
