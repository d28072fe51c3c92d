/*
 * Stores the scale factor that one size pulse carries to handlers.
 */
#include "level/ChangeSizeEventData.h"

namespace beatfall {

ChangeSizeEventData::ChangeSizeEventData(float pulseRatio) : ratio(pulseRatio) {}

}  // namespace beatfall
