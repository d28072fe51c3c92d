/*
 * Keeps the subscribers in a registry that the notification owns and each Subscription only refers
 * to weakly. Subscribing adds a numbered entry, and the Subscription uses that number to remove it
 * again. A Subscription may therefore outlive its notification: cancelling then finds no registry
 * and only clears its own fields.
 */
#include "game/Notification.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace beatfall {

struct Notification::Registry {
    // Numbers start at 1, leaving 0 for a Subscription that holds nothing.
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Callback>>> entries;

    std::shared_ptr<Callback> find(std::uint64_t id) const {
        auto found =
            std::find_if(entries.begin(), entries.end(), [id](const auto& entry) { return entry.first == id; });
        return found == entries.end() ? nullptr : found->second;
    }
};

Notification::Subscription::Subscription(std::weak_ptr<Registry> registry, std::uint64_t id)
    : registry_(std::move(registry)), id_(id) {}

Notification::Subscription::Subscription(Subscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

Notification::Subscription& Notification::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Leaves the old registration first; otherwise its entry would remain with nobody able to
        // remove it. The self-assignment test above keeps this from cancelling the very
        // subscription being moved.
        cancel();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Notification::Subscription::cancel() {
    if (auto registry = registry_.lock()) {
        std::erase_if(registry->entries, [this](const auto& entry) { return entry.first == id_; });
    }
    registry_.reset();
    id_ = 0;
}

bool Notification::Subscription::active() const {
    auto registry = registry_.lock();
    return registry && registry->find(id_) != nullptr;
}

Notification::Notification() : registry_(std::make_shared<Registry>()) {}

Notification::Subscription Notification::subscribe(Callback callback) {
    const std::uint64_t id = registry_->nextId++;
    registry_->entries.emplace_back(id, std::make_shared<Callback>(std::move(callback)));
    return Subscription(registry_, id);
}

void Notification::notify() const {
    // The numbers are copied because a callback may change the entries while they are being
    // walked. With 1, 2 and 3 subscribed, if 1 cancels 2 and adds 4, then 3 is still called, 2 is
    // not, and 4 waits for the next notify.
    std::vector<std::uint64_t> ids;
    ids.reserve(registry_->entries.size());
    for (const auto& entry : registry_->entries) ids.push_back(entry.first);
    for (std::uint64_t id : ids) {
        // Held while it runs: the subscriber may cancel itself from inside.
        std::shared_ptr<Callback> callback = registry_->find(id);
        // An empty std::function is passed over, since calling one throws.
        if (!callback || !*callback) continue;
        try {
            (*callback)();
        } catch (const std::exception& error) {
            Log::error("a subscriber of a notification failed (", error.what(), "); the others are still told");
        }
    }
}

std::size_t Notification::subscriberCount() const { return registry_->entries.size(); }

}  // namespace beatfall
