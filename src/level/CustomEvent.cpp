#include "level/CustomEvent.h"

#include <algorithm>

namespace beatfall {

void CustomEvent::addListener(EventHandler handler) { listeners_.push_back(Registration{handler}); }

void CustomEvent::removeListener(const EventHandler& handler) {
    if (deliveries_ == 0) {
        std::erase_if(listeners_,
                      [&](const Registration& registration) { return registration.handler.sameAs(handler); });
        return;
    }
    for (Registration& registration : listeners_) {
        if (registration.removed || !registration.handler.sameAs(handler)) continue;
        registration.removed = true;
        ++removedWhileDelivering_;
    }
}

void CustomEvent::invoke(EventData& payload) {
    // Only the registrations made before the call; the list may grow (and move) while listeners run, so the
    // handler is copied out before it is called.
    const std::size_t count = listeners_.size();
    // Ends the delivery even when a listener throws, so that the list is compacted and removals apply again.
    struct Delivery {
        CustomEvent& event;
        explicit Delivery(CustomEvent& delivering) : event(delivering) { ++event.deliveries_; }
        ~Delivery() {
            if (--event.deliveries_ == 0 && event.removedWhileDelivering_ > 0) event.compact();
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
    } delivery(*this);
    for (std::size_t i = 0; i < count; ++i) {
        if (listeners_[i].removed) continue;
        const EventHandler handler = listeners_[i].handler;
        handler(payload);
    }
}

void CustomEvent::compact() {
    std::erase_if(listeners_, [](const Registration& registration) { return registration.removed; });
    removedWhileDelivering_ = 0;
}

}  // namespace beatfall
