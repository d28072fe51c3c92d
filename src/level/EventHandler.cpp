#include "level/EventHandler.h"

namespace beatfall {

EventHandler::EventHandler(const void* owner, const std::type_info& methodType,
                           std::function<void(EventData&)> callback)
    : owner_(owner), methodType_(methodType), callback_(std::move(callback)) {}

bool EventHandler::sameAs(const EventHandler& other) const {
    return owner_ == other.owner_ && methodType_ == other.methodType_ && methodBytes_ == other.methodBytes_;
}

}  // namespace beatfall
