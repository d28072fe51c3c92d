/*
 * Maps the UI's reference units to window pixels and back, flipping y about the field's centre,
 * and places nodes on that canvas.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/Node.h"

namespace beatfall {

void Canvas::setScreenSize(int widthPixels, int heightPixels) {
    width_ = widthPixels > 0 ? widthPixels : 1;
    height_ = heightPixels > 0 ? heightPixels : 1;
}

float Canvas::pixelsPerUnit() const {
    // The smaller ratio keeps the whole reference area on screen: at 1080 by 960 the height
    // decides with 0.5, and area() becomes 2160 by 1920.
    return std::min(static_cast<float>(width_) / kReferenceWidth, static_cast<float>(height_) / kReferenceHeight);
}

Vec2 Canvas::area() const {
    float perUnit = pixelsPerUnit();
    return {static_cast<float>(width_) / perUnit, static_cast<float>(height_) / perUnit};
}

Vec2 Canvas::positionOf(const Node& node) const {
    // Climbs to the root's direct child, whose anchor shifts its whole subtree; anchors further
    // down are not read here. An anchor of 0.5 adds nothing, 1 adds half the area.
    const Node* topLevel = &node;
    while (topLevel->parent() != nullptr && topLevel->parent()->parent() != nullptr) topLevel = topLevel->parent();
    Vec2 size = area();
    Vec2 anchorOffset{(topLevel->anchor.x - 0.5F) * size.x, (topLevel->anchor.y - 0.5F) * size.y};
    return node.worldPosition() + anchorOffset;
}

Vec2 Canvas::canvasToScreen(Vec2 canvas) const {
    float perUnit = pixelsPerUnit();
    return {canvas.x * perUnit + static_cast<float>(width_) * 0.5F + origin_.x,
            static_cast<float>(height_) * 0.5F - canvas.y * perUnit + origin_.y};
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    float perUnit = pixelsPerUnit();
    return {(screen.x - origin_.x - static_cast<float>(width_) * 0.5F) / perUnit,
            (static_cast<float>(height_) * 0.5F - (screen.y - origin_.y)) / perUnit};
}

}  // namespace beatfall
