#pragma once

#include <cstddef>
#include <vector>

#include "engine/sdl/PixelRect.h"

namespace beatfall {

// The largest few opaque areas of a frame (in window pixels), each with its place in the drawing order. What an
// earlier node draws wholly inside one of them is painted over before the frame is shown, so it need not be drawn.
// Only a few are kept: the big panels hide the most, and each node is tested against every one kept.
class SdlOccluders {
public:
    static constexpr std::size_t kKept = 4;
    // Smaller opaque areas hide too little to be worth testing against.
    static constexpr int kMinArea = 64 * 64;

    void clear() { kept_.clear(); }
    // An opaque area painted by the node at `order`; kept if it is among the largest so far.
    void offer(std::size_t order, const PixelRect& area);
    // Whether any kept area is painted after the node at `order`.
    bool anyAfter(std::size_t order) const;
    // Whether a box drawn by the node at `order` lies wholly inside an area painted after it.
    bool hides(std::size_t order, const PixelRect& box) const;

private:
    struct Occluder {
        std::size_t order;
        PixelRect area;
    };
    std::vector<Occluder> kept_;
};

}  // namespace beatfall
