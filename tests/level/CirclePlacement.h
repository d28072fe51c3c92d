#pragma once

#include "engine/Vec2.h"

namespace beatfall {

class CircleScript;

namespace testing {

// Starts a circle falling from a reference point, as the play controller releases one: placed, its trail measured
// for the hold it carries (0 for a tap), and started.
CircleScript& startCircleAt(CircleScript& circle, Vec2 referencePoint, float lineDuration = 0);

}  // namespace testing
}  // namespace beatfall
