/*
 * Works out a size that, centred on the node, reaches past the window's edges, and writes it to
 * the node's sprite and button. Both factory functions fit once on the spot, and start() and
 * update() repeat the same fit, so a node that moves or a window that changes is followed.
 */
#include "engine/runtime/WindowCover.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/runtime/Engine.h"

namespace beatfall {

Vec2 WindowCover::coverSize() const {
    const Canvas& canvas = engine().canvas();
    const Vec2 centre = canvas.positionOf(node());
    const Vec2 topLeft = canvas.windowTopLeft();
    const Vec2 bottomRight = canvas.windowBottomRight();
    // Centred on the node, reaching the farther edge on each axis.
    const float halfWidth = std::max(std::abs(topLeft.x - centre.x), std::abs(bottomRight.x - centre.x)) + kMargin;
    const float halfHeight = std::max(std::abs(topLeft.y - centre.y), std::abs(bottomRight.y - centre.y)) + kMargin;
    const Vec2 scale = node().worldScale();
    // World scale is divided out to get the node's own units. A mirrored node still gets a
    // positive size, and a scale near zero skips the division, which would blow up.
    const auto own = [](float extent, float factor) {
        return std::abs(factor) > 1e-6F ? extent / std::abs(factor) : extent;
    };
    return {own(2 * halfWidth, scale.x), own(2 * halfHeight, scale.y)};
}

WindowCover& WindowCover::addTo(Node& node) {
    WindowCover& cover = node.addComponent<WindowCover>();
    cover.fit();
    return cover;
}

WindowCover& WindowCover::addAcross(Node& node) {
    WindowCover& cover = node.addComponent<WindowCover>();
    // Must be set before fit(): otherwise the window's height would replace the node's own, and
    // later fits would keep that.
    cover.acrossOnly_ = true;
    cover.fit();
    return cover;
}

void WindowCover::fit() {
    const Vec2 size = coverSize();
    if (node().sprite) node().sprite->size = acrossOnly_ ? Vec2{size.x, node().sprite->size.y} : size;
    if (node().button) node().button->size = acrossOnly_ ? Vec2{size.x, node().button->size.y} : size;
}

}  // namespace beatfall
