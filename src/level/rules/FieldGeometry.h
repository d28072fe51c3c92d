#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vec2.h"
#include "level/rules/Difficulty.h"

namespace beatfall {

// The play field's measures in world units for a view of a given size and a difficulty: lane buttons, dividers,
// lane centres, which lane a point is over and what a hit at a height is worth. Lanes are numbered from the right
// (1 = rightmost) and indexed from the left in the lane-centre table.
class FieldGeometry {
public:
    static constexpr float kButtonHeight = 4.0F;
    static constexpr float kDividerWidth = 0.03F;
    static constexpr float kCircleWidth = 0.8F;
    static constexpr float kButtonTopCellHeight = 1.0F;
    // How far a circle's drawn centre lies below its reference point.
    static constexpr float kCircleCenterOffset = 0.864F;
    // A hit scores 2 while the circle's reference point is above the line across the buttons plus this share of
    // the top cell, 1 below it.
    static constexpr float kEarlyHitShareOfTopCell = 0.77F * 0.5F;

    FieldGeometry(Vec2 visibleSize, Difficulty difficulty) : visible_(visibleSize), difficulty_(difficulty) {}

    Vec2 visibleSize() const { return visible_; }
    Difficulty difficulty() const { return difficulty_; }
    int laneCount() const { return difficulty_.laneCount(); }
    // (b, 4): a lane button.
    Vec2 buttonSize() const;
    // The line across the lane buttons, one unit below their top edge.
    float verticalLineY() const;
    // Distance between neighbouring lane centres: a button and a divider.
    float lanePitch() const;
    std::vector<float> laneCenters() const;
    Vec2 buttonCenter(int positionNumberFromRight) const;
    // The lane button's area (edges inclusive, as colliders compare).
    Rect buttonArea(int positionNumberFromRight) const { return {buttonCenter(positionNumberFromRight), buttonSize()}; }
    Vec2 dividerCenter(int positionNumberFromRight) const;
    Vec2 dividerSize() const;
    // Lane number (from the right) under x, given the lane centres left to right: 0 in a gap between buttons,
    // outside the field, or for a difficulty other than the three. A lane owns its left edge, not its right one.
    int columnFromRight(float x, const std::vector<float>& laneCenters) const;
    // Points of a hit on a circle whose reference point is at y: 2 early in the button, 1 late.
    std::int32_t hitPointsAt(float referenceY) const;

private:
    Vec2 visible_;
    Difficulty difficulty_;
};

}  // namespace beatfall
