#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vec2.h"

namespace beatfall {

// Where the play screen's lane buttons are, in world coordinates, left to right, so that a backend can press
// them from a keyboard. Empty when no screen offers lanes.
class LaneTargets {
public:
    void set(std::vector<Vec2> worldPositions) {
        positions_ = std::move(worldPositions);
        ++revision_;
    }
    void clear() { set({}); }
    const std::vector<Vec2>& positions() const { return positions_; }
    // Changes with every set, so a backend knows when to look again.
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<Vec2> positions_;
    std::uint64_t revision_ = 0;
};

}  // namespace beatfall
