#include "level/CustomEvent.h"

#include <algorithm>

namespace beatfall {

void CustomEvent::addListener(EventHandler handler) {
    listeners_.push_back(std::make_shared<Registration>(Registration{std::move(handler)}));
}

void CustomEvent::removeListener(const EventHandler& handler) {
    std::erase_if(listeners_, [&](const std::shared_ptr<Registration>& registration) {
        if (!registration->handler.sameAs(handler)) return false;
        registration->removed = true;  // a running invoke holds it and must skip it
        return true;
    });
}

void CustomEvent::invoke(EventData& payload) {
    // A listener may unregister itself or others while being called, so walk a copy.
    const std::vector<std::shared_ptr<Registration>> snapshot = listeners_;
    for (const auto& registration : snapshot) {
        if (!registration->removed) registration->handler(payload);
    }
}

}  // namespace beatfall
