#pragma once

#include "level/EventData.h"

namespace beatfall {

// The payload of "changeSizeEvent": the scale factor of one size pulse. A new one is made for each pulse.
class ChangeSizeEventData : public EventData {
public:
    explicit ChangeSizeEventData(float ratio);

    float ratio;
};

}  // namespace beatfall
