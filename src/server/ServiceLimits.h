#pragma once

#include <cstddef>
#include <cstdint>

namespace beatfall {

// What one submitter may send: the largest body and how many submissions a minute, per key and per address.
struct ServiceLimits {
    std::size_t largestBody = 256 * 1024;  // a dense 4-minute replay is under 100 KB, in base64 under 140 KB
    std::int64_t perKeyPerMinute = 30;
    std::int64_t perAddressPerMinute = 120;
    std::int64_t longestBoardPage = 100;
};

}  // namespace beatfall
