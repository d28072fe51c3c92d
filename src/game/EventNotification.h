#pragma once

#include <functional>
#include <utility>

#include "game/Notification.h"

namespace beatfall {

// A multicast notification that hands each subscriber the event being told (a download's entry, say). It keeps
// Notification's rules: synchronous, in subscription order, left when the Subscription dies. Neither copied nor
// moved: subscribers are bound to this object.
template <class Event>
class EventNotification {
public:
    using Callback = std::function<void(const Event&)>;

    EventNotification() = default;
    EventNotification(const EventNotification&) = delete;
    EventNotification& operator=(const EventNotification&) = delete;

    [[nodiscard]] Notification::Subscription subscribe(Callback callback) {
        return notification_.subscribe([this, callback = std::move(callback)] { callback(*current_); });
    }

    void notify(const Event& event) const {
        // A subscriber may tell another event from inside: the outer one is put back afterwards.
        const Event* outer = std::exchange(current_, &event);
        notification_.notify();
        current_ = outer;
    }

    std::size_t subscriberCount() const { return notification_.subscriberCount(); }

private:
    Notification notification_;
    mutable const Event* current_ = nullptr;
};

}  // namespace beatfall
