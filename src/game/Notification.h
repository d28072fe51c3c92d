#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace beatfall {

// A multicast notification without arguments: subscribers are called synchronously, in subscription order. A view
// joins when it is made and keeps the Subscription; the subscription leaves when it is destroyed (or cancelled),
// so a destroyed view is never called. A subscriber may leave, or others may join, while it is being called.
class Notification {
    struct Registry;

public:
    using Callback = std::function<void()>;

    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { cancel(); }
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

        void cancel();
        bool active() const;

    private:
        friend class Notification;
        Subscription(std::weak_ptr<Registry> registry, std::uint64_t id);

        std::weak_ptr<Registry> registry_;
        std::uint64_t id_ = 0;
    };

    Notification();

    [[nodiscard]] Subscription subscribe(Callback callback);
    // Calls every subscriber present when it starts that is still subscribed when its turn comes. A subscriber that
    // throws is logged and the others are still called.
    void notify() const;
    std::size_t subscriberCount() const;

private:
    std::shared_ptr<Registry> registry_;
};

}  // namespace beatfall
