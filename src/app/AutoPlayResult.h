#pragma once

#include <optional>

#include <cstdint>
#include <string>

namespace beatfall {

// What an automatic play came to: the line `beatfall autoplay` prints.
struct AutoPlayResult {
    std::int32_t score = 0;
    int rewardLevel = 0;
    std::int32_t errors = 0;
    int misses = 0;
    int stepsPlayed = 0;
    bool failed = false;
    std::uint64_t frames = 0;
    // Beyond the play: the failures it was resumed from, and the wallet and the song's stored best afterwards.
    int resumes = 0;
    std::int32_t coins = 0;
    std::int32_t hearts = 0;
    std::int32_t best = 0;
    // A catalogue song's download before the play (0 and 0 when it was on the device); only for --song.
    std::optional<std::uint64_t> downloadBytes;
    std::optional<std::int64_t> downloadMs;

    // One JSON object on one line.
    std::string toJson() const;

private:
    std::string downloadFields() const;
};

}  // namespace beatfall
