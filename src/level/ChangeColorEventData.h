#pragma once

#include <cstdint>

#include "engine/Color.h"
#include "level/EventData.h"

namespace beatfall {

// One entry of the play field's colour palette, and the payload of "changeColorEvent". The palette owns these
// objects and the bus hands over the entry itself, so a handler must not keep it: its duration is rewritten
// before every raise.
class ChangeColorEventData : public EventData {
public:
    ChangeColorEventData(std::int32_t id, Color lines, float duration = 0);

    float duration = 0;   // seconds of the transition the publisher asks for
    std::int32_t id = 0;  // 1 to 9
    Color lines;          // lane lines and reward lines
};

}  // namespace beatfall
