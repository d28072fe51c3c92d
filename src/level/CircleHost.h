#pragma once

#include <cstdint>

#include "engine/Vec2.h"

namespace beatfall {

class CircleScript;

// What a falling circle tells the play around it: a note that left the view unhit, its way back to the pool, and
// in chart-recording mode the moments it was hit at. The play controller is the host; it also tells a circle the
// lane under a position (for its colour).
class CircleHost {
public:
    virtual ~CircleHost() = default;

    // The circle's note fell below the view unhit, at this world position.
    virtual void circleMissed(Vec2 position) = 0;
    // The circle is far below the view: back to the pool.
    virtual void circleDone(CircleScript& circle) = 0;
    // A lane button hit a circle whose chart moment is `moment` (ms); recorded only in chart-recording mode.
    virtual void circleHitAtMoment(std::int32_t moment) = 0;
    // Lane number counted from the right (1 = rightmost) under a world position; 0 over no button.
    virtual int laneAt(Vec2 position) const = 0;
};

}  // namespace beatfall
