#pragma once

#include "engine/Component.h"

namespace beatfall {

// The thin line across all lane buttons, one unit below their top edge: where a hit starts to count as early.
class VerticalLineScript : public Component {
public:
    void start() override;
};

}  // namespace beatfall
