#pragma once

#include <cstdint>

#include "level/rules/Difficulty.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// Counts what a chart asks of a player on each difficulty, through the play's own scheduler: a tap is one circle,
// a double beat two, a held note one, a double held note two; on hard every beat falls as two.
class ChartCensus {
public:
    static std::int64_t circlesOn(const MusicItem& level, Difficulty difficulty);
    // Circles per second of the song at step 1 (its own tempo), over `songSeconds`.
    static double circlesPerSecond(const MusicItem& level, Difficulty difficulty, double songSeconds);
};

}  // namespace beatfall
