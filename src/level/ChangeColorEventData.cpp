/*
 * Fills one palette entry with its id, line colour and transition seconds.
 */
#include "level/ChangeColorEventData.h"

namespace beatfall {

ChangeColorEventData::ChangeColorEventData(std::int32_t paletteId, Color lineColor, float transitionSeconds)
    : duration(transitionSeconds), id(paletteId), lines(lineColor) {}

}  // namespace beatfall
