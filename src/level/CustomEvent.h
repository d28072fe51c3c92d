#pragma once

#include <cstddef>
#include <memory>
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
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    struct Registration {
        EventHandler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Registration>> listeners_;
};

}  // namespace beatfall
