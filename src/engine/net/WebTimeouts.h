#pragma once

#include <chrono>
#include <cstdint>

namespace beatfall {

// How long a request may take: to connect, and in all (connect, redirects and body; 0 for no overall limit), and
// how slow its body may come: below `lowSpeedBytesPerSecond` for a whole `lowSpeedWindow` it is given up (0 bytes
// a second turns that check off). A request that runs over any of them ends as WebOutcome::TimedOut.
struct WebTimeouts {
    std::chrono::milliseconds connect{15'000};
    std::chrono::milliseconds total{120'000};
    std::int64_t lowSpeedBytesPerSecond = 0;
    std::chrono::seconds lowSpeedWindow{30};
};

}  // namespace beatfall
