/*
 * Places a circle, sets its hold length, then starts it, in that order, so the start sees both new
 * values.
 */
#include "CirclePlacement.h"

#include "engine/Node.h"
#include "level/CircleScript.h"

namespace beatfall::testing {

CircleScript& startCircleAt(CircleScript& circle, Vec2 referencePoint, float lineDuration) {
    circle.node().setWorldPosition(referencePoint);
    circle.note().lineDuration = lineDuration;
    circle.circleWillStarted();
    circle.note().isStarted = true;
    return circle;
}

}  // namespace beatfall::testing
