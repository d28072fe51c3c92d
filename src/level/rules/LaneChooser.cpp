/*
 * Draws a random lane centre for each circle and keeps the last pick and its time, which decide
 * whether the next pick may repeat it. A repeat is replaced from a fixed table instead of drawing
 * again, so a pick takes one random number.
 */
#include "level/rules/LaneChooser.h"

#include "engine/Random.h"

namespace beatfall {

int LaneChooser::substituteLane(int laneIndex) {
    // No index maps to itself: 0 and 2 swap, 1 and 3 swap, 4 gives 2 and 5 gives 3.
    static constexpr int kSubstitutes[] = {2, 3, 0, 1, 2, 3};
    if (laneIndex < 0 || laneIndex >= 6) return 0;
    return kSubstitutes[laneIndex];
}

float LaneChooser::getRandXPos(std::int32_t t, std::int32_t continusCircleLimitTime, Random& random) {
    if (lanes_.empty()) return 0;
    float pick = 0;
    // The subtraction is done in 64 bits so that it cannot overflow. A gap equal to the limit
    // still counts as close.
    if (static_cast<std::int64_t>(t) - lastCircleTime > continusCircleLimitTime) {
        pick = lanes_[static_cast<std::size_t>(random.range(0, static_cast<int>(lanes_.size())))];
    } else {
        pick = getNextNotRepeatedRand(lastCircleXPosition, random);
    }
    lastCircleXPosition = pick;
    lastCircleTime = t;
    return pick;
}

float LaneChooser::getNextNotRepeatedRand(float x, Random& random) const {
    if (lanes_.empty()) return 0;
    const auto count = static_cast<int>(lanes_.size());
    const float pick = lanes_[static_cast<std::size_t>(random.range(0, count))];
    // Exact comparison works when x was itself copied from this table.
    if (pick != x) return pick;
    for (int index = 0; index < count; ++index) {
        if (lanes_[static_cast<std::size_t>(index)] == x) {
            const int substitute = substituteLane(index);
            return lanes_[static_cast<std::size_t>(substitute < count ? substitute : 0)];
        }
    }
    return pick;
}

}  // namespace beatfall
