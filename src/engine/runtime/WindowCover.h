#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace beatfall {

class Node;

// Keeps a canvas node's sprite (and its button, which takes the touches below) covering the whole window, however
// wide or tall the window is beside the field: a backdrop or a shade. Sized from the window each frame it shows,
// so a resize never leaves a band of the screen below uncovered.
class WindowCover : public Component {
public:
    // Beyond the window's edges on each side, in canvas units: no seam where rounding meets the edge.
    static constexpr float kMargin = 8;

    // Adds a cover to a node of a screen's canvas, fitted at once.
    static WindowCover& addTo(Node& node);
    // Adds one that spans the window's width only and keeps its own height: a bar along an edge.
    static WindowCover& addAcross(Node& node);

    void start() override { fit(); }
    void update() override { fit(); }

    // The size, in the node's own units, that covers the window from where the node is.
    Vec2 coverSize() const;

private:
    void fit();

    bool acrossOnly_ = false;
};

}  // namespace beatfall
