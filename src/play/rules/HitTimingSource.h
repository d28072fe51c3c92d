#pragma once

#include <vector>

namespace beatfall {

// Where the hit-timing bar learns how early or late each hit was: milliseconds of play time, negative for early,
// positive for late. Asked once a frame for the hits made since the last time.
class HitTimingSource {
public:
    virtual ~HitTimingSource() = default;
    virtual void takeNewHits(std::vector<float>& offsetsMs) = 0;
};

}  // namespace beatfall
