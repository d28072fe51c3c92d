#include "level/EventData.h"

namespace beatfall {

EventData::~EventData() = default;

}  // namespace beatfall
