#pragma once

#include <vector>

#include "engine/Vec2.h"
#include "level/rules/FieldGeometry.h"

namespace beatfall {

class Camera;

// The play field's measures in world units for the difficulty of the play request (CurrentPlay), derived from the area the main camera
// shows so that the field fills any screen (the rules are FieldGeometry's). The play screen hands over its camera
// (useCamera) before anything asks; it is kept in the game context.
//
// Lanes are numbered from the right (1 = rightmost) and indexed from the left in the lane-centre table.
class SizeUtils {
public:
    static void useCamera(const Camera& camera);
    // Forgets the camera and every cached value.
    static void reset();

    // (W, H): the visible world size.
    static Vec2 getScreenSizeInSpace();
    // (b, 4): width and height of a lane button for the difficulty in force.
    static Vec2 getBottomBottonSize();
    // The y of the line across the lane buttons, one unit below their top edge.
    static float getVerticalLineY();

    static float getDividerWith() { return FieldGeometry::kDividerWidth; }
    static float getCircleWidthInSpace() { return FieldGeometry::kCircleWidth; }
    static float getCircleScale() { return 1.0F; }
    static float getButtonTopCellHeight() { return FieldGeometry::kButtonTopCellHeight; }
    // How far a circle's drawn centre lies below its reference point.
    static Vec2 getCircleCenterOffset() { return {0.0F, FieldGeometry::kCircleCenterOffset}; }
    // The measures of the difficulty in force on the camera's view.
    static FieldGeometry geometry();

    static constexpr float kButtonHeight = FieldGeometry::kButtonHeight;

    // 4 lanes on easy (1), 6 on medium (2), 5 on hard (3) and any other value.
    static int getLaneCount();
    // u = b + divider width: the distance between neighbouring lane centres.
    static float getLanePitch();
    // x of the lane centres, left to right.
    static std::vector<float> getLaneCenters();
    // Centre of lane button n (from the right); its scale is getBottomBottonSize().
    static Vec2 getBottomButtonCenter(int positionNumberFromRight);
    // Centre of the divider between buttons n and n + 1; its scale is getDividerSize().
    static Vec2 getDividerCenter(int positionNumberFromRight);
    static Vec2 getDividerSize();
    // Lane number (from the right) under x, given the lane centres left to right: 0 in a gap between buttons,
    // outside the field, or for a difficulty other than 1, 2 or 3. A lane owns its left edge, not its right one.
    static int getColumnNumFromRight(float x, const std::vector<float>& laneCenters);
};

}  // namespace beatfall
