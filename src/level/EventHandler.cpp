/*
 * Builds a listener value and tests two for equality by owner address, method type and method
 * bytes, without calling either.
 */
#include "level/EventHandler.h"

namespace beatfall {

EventHandler::EventHandler(const void* owner, const std::type_info& methodType, Call call)
    : owner_(owner), methodType_(methodType), call_(call) {}

bool EventHandler::sameAs(const EventHandler& other) const {
    return owner_ == other.owner_ && methodType_ == other.methodType_ && methodBytes_ == other.methodBytes_;
}

}  // namespace beatfall
