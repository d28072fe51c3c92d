#pragma once

#include <cstddef>
#include <vector>

#include "level/EventHandler.h"

namespace beatfall {

// A multicast event: its listeners run in the order they were added, once per registration.
class CustomEvent {
public:
    void addListener(EventHandler handler);
    // Removes every registration of the handler; one that was never added is not an error.
    void removeListener(const EventHandler& handler);
    // Listeners added during the call wait for the next one; listeners removed during it are not called.
    void invoke(EventData& payload);
    std::size_t listenerCount() const { return listeners_.size() - removedWhileDelivering_; }

private:
    struct Registration {
        EventHandler handler;
        bool removed = false;
    };
    // Drops the registrations removed while a delivery was walking the list.
    void compact();

    // Walked by index during a delivery: registrations removed meanwhile are only marked, and dropped once the
    // outermost delivery is over, so a delivery neither copies the list nor allocates.
    std::vector<Registration> listeners_;
    int deliveries_ = 0;
    std::size_t removedWhileDelivering_ = 0;
};

}  // namespace beatfall
