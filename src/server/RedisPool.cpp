/*
 * Shares up to `size_` Redis connections among threads: lease takes an idle one, opens another or
 * waits, and giveBack wakes one waiter.
 */
#include "server/RedisPool.h"

namespace beatfall {

RedisPool::RedisPool(std::string address, std::size_t size) : address_(std::move(address)), size_(size) {}

RedisPool::Lease RedisPool::lease() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || opened_ < size_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    // The place is counted before unlocking, so others can't exceed the limit while this thread
    // connects; a failed connect gives it back.
    ++opened_;
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<RedisConnection>(address_));
    } catch (...) {
        std::lock_guard relock(mutex_);
        --opened_;
        returned_.notify_one();
        throw;
    }
}

void RedisPool::giveBack(std::unique_ptr<RedisConnection> connection) {
    std::lock_guard lock(mutex_);
    if (connection) {
        idle_.push_back(std::move(connection));
    } else {
        // A null connection frees its place for a new one.
        --opened_;
    }
    returned_.notify_one();
}

}  // namespace beatfall
