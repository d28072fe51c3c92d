#pragma once

#include "engine/Vec2.h"

namespace beatfall {

class Node;

// The UI's reference canvas of 1080×1920 units, scaled to fit the screen whole. Canvas positions have their
// origin at the centre and y up, like the world. On a screen of another shape the canvas area grows in one
// direction; nodes anchored to an edge follow it.
class Canvas {
public:
    static constexpr float kReferenceWidth = 1080.0F;
    static constexpr float kReferenceHeight = 1920.0F;

    void setScreenSize(int widthPixels, int heightPixels);
    // The field's top-left corner in the window, in pixels (see Camera::setOrigin).
    void setOrigin(Vec2 pixels) { origin_ = pixels; }
    float pixelsPerUnit() const;
    // The whole screen measured in canvas units (at least the reference size in one direction).
    Vec2 area() const;
    // The whole window, in pixels, of which the field is the centred part (see Engine::fitWindow).
    void setWindowSize(Vec2 pixels) { window_ = pixels; }
    // The window's edges on the canvas: its top-left and bottom-right corners.
    Vec2 windowTopLeft() const { return screenToCanvas({0, 0}); }
    Vec2 windowBottomRight() const { return screenToCanvas(window_); }

    // A node's position on the canvas, including the anchor of its top-level ancestor.
    Vec2 positionOf(const Node& node) const;
    Vec2 canvasToScreen(Vec2 canvas) const;
    Vec2 screenToCanvas(Vec2 screen) const;

private:
    int width_ = 540;
    int height_ = 960;
    Vec2 origin_;
    Vec2 window_{540, 960};
};

}  // namespace beatfall
