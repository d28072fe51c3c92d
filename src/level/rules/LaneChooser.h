#pragma once

#include <cstdint>
#include <vector>

namespace beatfall {

class Random;

// Picks the lane of each released circle: at random, but never the lane of the circle just before when the two
// follow closer than the same-lane limit, and never the same lane for the two circles of a double.
class LaneChooser {
public:
    void setLanes(std::vector<float> laneCenters) { lanes_ = std::move(laneCenters); }
    const std::vector<float>& lanes() const { return lanes_; }
    std::vector<float>& lanes() { return lanes_; }

    // The lane x of a circle released at clock t; remembers the pick and the time.
    float getRandXPos(std::int32_t t, std::int32_t continusCircleLimitTime, Random& random);
    // A random lane x other than x (a fixed substitute when the pick repeats it).
    float getNextNotRepeatedRand(float x, Random& random) const;
    // The substitute lane of a lane index (indices into the lane table, left to right).
    static int substituteLane(int laneIndex);

    std::int32_t lastCircleTime = 0;
    float lastCircleXPosition = -1;

private:
    std::vector<float> lanes_;
};

}  // namespace beatfall
