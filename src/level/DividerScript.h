#pragma once

#include "engine/Component.h"

namespace beatfall {

// A lane divider: a thin bar from the top edge of the lane buttons to the top of the screen, in the gap between
// buttons n and n + 1 (n counted from the right). The screen carries five; those beyond the difficulty's lanes
// remove themselves at start.
class DividerScript : public Component {
public:
    explicit DividerScript(int positionFromRight = 0) : positionNumberFromRight(positionFromRight) {}

    void start() override;

    int positionNumberFromRight;
};

}  // namespace beatfall
