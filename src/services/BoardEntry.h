#pragma once

#include <cstdint>
#include <string>

namespace beatfall {

// One row of a leaderboard: the player's key (hex), the name they chose (may be empty), the verified score.
struct BoardEntry {
    std::int64_t rank = 0;  // 1 for the best
    std::string player;
    std::string name;
    std::int64_t score = 0;

    bool operator==(const BoardEntry&) const = default;
};

}  // namespace beatfall
