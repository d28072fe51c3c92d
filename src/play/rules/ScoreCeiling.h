#pragma once

#include <cstdint>

#include "level/rules/Difficulty.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// The highest score a play of a level can honestly reach, worked out from its chart with the play's own rules: the
// scheduler's releases (on hard every beat two circles), the progress marks, the hold ticks of a note held to its
// end, and the session's pay for each hit. A song's `msl` below it turns a perfect play into a stored best of 69.
class ScoreCeiling {
public:
    // Steps a player may still go on to after the final prompt: each is faster, and two more is past what anyone
    // holds through.
    static constexpr std::int32_t kStepsPastFinalPrompt = 2;

    // A perfect play of `steps` steps: every circle hit while it pays the most, every hold held to its end, the
    // progress marks on the first circles released past them.
    static std::int64_t perfectPlay(const MusicItem& level, Difficulty difficulty, std::int32_t steps);
    // The level's ceiling: the best perfect play of the three difficulties over the steps up to the final prompt
    // and kStepsPastFinalPrompt more. Hard pays most for beats; a chart of long holds pays more on easy, which has a
    // step more before its prompt.
    static std::int64_t of(const MusicItem& level);
};

}  // namespace beatfall
