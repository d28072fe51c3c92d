#pragma once

#include "engine/Vec2.h"

namespace beatfall {

// The orthographic main camera, centred on the origin and showing 10 world units of height; the width
// follows the field's aspect (5.625 on a 9:16 field). Screen positions are pixels from the window's top-left
// corner; the field may sit inside a larger window.
class Camera {
public:
    static constexpr float kVisibleHeight = 10.0F;

    void setScreenSize(int widthPixels, int heightPixels);
    // Where the field's top-left corner is in the window, in pixels: the field is centred in a window of another
    // shape (see Engine::fitWindow).
    void setOrigin(Vec2 pixels) { origin_ = pixels; }
    Vec2 screenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    // World size of the visible area: (W, H).
    Vec2 visibleSize() const;
    float pixelsPerUnit() const;

    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    // The screen's top-right corner in world coordinates: (W/2, H/2).
    Vec2 topRightInWorld() const { return screenToWorld({origin_.x + static_cast<float>(width_), origin_.y}); }
    bool isVisible(const Rect& worldRect) const;

private:
    int width_ = 540;
    int height_ = 960;
    Vec2 origin_;
};

}  // namespace beatfall
