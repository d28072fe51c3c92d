/*
 * Converts between window pixels, with y down, and world units, with y up. The field's height
 * alone sets the scale; its width only decides how much world shows.
 */
#include "engine/Camera.h"

namespace beatfall {

void Camera::setScreenSize(int widthPixels, int heightPixels) {
    // At least one pixel, so neither the aspect nor the scale divides by zero.
    width_ = widthPixels > 0 ? widthPixels : 1;
    height_ = heightPixels > 0 ? heightPixels : 1;
}

float Camera::pixelsPerUnit() const { return static_cast<float>(height_) / kVisibleHeight; }

Vec2 Camera::visibleSize() const {
    return {kVisibleHeight * static_cast<float>(width_) / static_cast<float>(height_), kVisibleHeight};
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    float perUnit = pixelsPerUnit();
    // At 540 by 960 with a zero origin, (270, 480) gives (0, 0).
    return {(screen.x - origin_.x - static_cast<float>(width_) * 0.5F) / perUnit,
            (static_cast<float>(height_) * 0.5F - (screen.y - origin_.y)) / perUnit};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    float perUnit = pixelsPerUnit();
    return {world.x * perUnit + static_cast<float>(width_) * 0.5F + origin_.x,
            static_cast<float>(height_) * 0.5F - world.y * perUnit + origin_.y};
}

bool Camera::isVisible(const Rect& worldRect) const {
    Vec2 size = visibleSize();
    return worldRect.overlaps(Rect{{0, 0}, size});
}

}  // namespace beatfall
