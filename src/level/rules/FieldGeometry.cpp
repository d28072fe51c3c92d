/*
 * Derives the measures of the field from the visible size and the lane count, with the world
 * origin in the middle of the view. The button width is what the dividers leave over, and pitch,
 * centres and the column test build on it.
 */
#include "level/rules/FieldGeometry.h"

namespace beatfall {

Vec2 FieldGeometry::buttonSize() const {
    const float width = visible_.x;
    // Written as the game always computed them, so the widths match to the last bit.
    switch (laneCount()) {
        // The literals are the dividers between the lanes at 0.03 each: 3 make 0.09, 5 make 0.15,
        // 4 make 0.12. They must change together with kDividerWidth.
        case 4: return {(width - 0.09F) * 0.25F, kButtonHeight};
        case 6: return {(width - 0.15F) / 6.0F, kButtonHeight};
        default: return {(width - 0.12F) / 5.0F, kButtonHeight};
    }
}

// In a view 10 high the bottom edge is -5, the button tops are at -1 and the line is at -2.
float FieldGeometry::verticalLineY() const { return kButtonHeight - visible_.y / 2.0F - 1.0F; }

float FieldGeometry::lanePitch() const { return buttonSize().x + kDividerWidth; }

std::vector<float> FieldGeometry::laneCenters() const {
    const int lanes = laneCount();
    const float pitch = lanePitch();
    std::vector<float> centers;
    centers.reserve(static_cast<std::size_t>(lanes));
    for (int i = 0; i < lanes; ++i) {
        // Four lanes get the factors -1.5, -0.5, 0.5 and 1.5, so the row is symmetric about x = 0.
        centers.push_back((static_cast<float>(i) - static_cast<float>(lanes - 1) / 2.0F) * pitch);
    }
    return centers;
}

Vec2 FieldGeometry::buttonCenter(int positionNumberFromRight) const {
    const float width = buttonSize().x;
    const auto n = static_cast<float>(positionNumberFromRight);
    return {visible_.x / 2.0F - width * (2.0F * n - 1.0F) / 2.0F - kDividerWidth * (n - 1.0F),
            kButtonHeight / 2.0F - visible_.y / 2.0F};
}

Vec2 FieldGeometry::dividerCenter(int positionNumberFromRight) const {
    const float width = buttonSize().x;
    const auto n = static_cast<float>(positionNumberFromRight);
    // The divider spans from the button tops to the top of the view, whose middle is half a button
    // height above the origin.
    return {visible_.x / 2.0F - width * n - kDividerWidth * (2.0F * n - 1.0F) / 2.0F, kButtonHeight / 2.0F};
}

Vec2 FieldGeometry::dividerSize() const { return {kDividerWidth, visible_.y - kButtonHeight}; }

int FieldGeometry::columnFromRight(float x, const std::vector<float>& laneCenters) const {
    if (!difficulty_.isKnown()) return 0;
    const float halfWidth = buttonSize().x / 2.0F;
    const auto lanes = static_cast<int>(laneCenters.size());
    for (int i = 0; i < lanes; ++i) {
        const float center = laneCenters[static_cast<std::size_t>(i)];
        // The table runs from the left but lanes count from the right: index 0 of 4 is lane 4.
        if (center - halfWidth <= x && x < center + halfWidth) return lanes - i;
    }
    return 0;
}

std::int32_t FieldGeometry::hitPointsAt(float referenceY) const {
    return referenceY > verticalLineY() + kButtonTopCellHeight * kEarlyHitShareOfTopCell ? 2 : 1;
}

}  // namespace beatfall
