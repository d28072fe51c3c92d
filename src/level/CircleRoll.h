#pragma once

#include <cstdint>

namespace beatfall {

// Where the circles alive on a play screen are listed (LiveCircles): a circle strikes itself off when it leaves the
// field, knowing no more of the list than this.
class CircleRoll {
public:
    virtual ~CircleRoll() = default;
    virtual void remove(std::uint64_t nodeId) = 0;
};

}  // namespace beatfall
