/*
 * Hands out four one-time marks as the played share grows.
 */
#include "level/rules/ProgressMarks.h"

namespace beatfall {

// Gives one mark per call, lowest first: a jump to 0.5 returns 20, then 40.
std::int32_t ProgressMarks::markFor(float played) {
    if (!is20PercentWent && played >= 0.2F) {
        is20PercentWent = true;
        return 20;
    }
    if (played >= 0.4F && !is40PercentWent) {
        is40PercentWent = true;
        return 40;
    }
    if (played >= 0.6F && !is60PercentWent) {
        is60PercentWent = true;
        return 60;
    }
    if (played >= 0.8F && !is80PercentWent) {
        is80PercentWent = true;
        return 80;
    }
    return 0;
}

}  // namespace beatfall
