#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/RedisConnection.h"

namespace beatfall {

// Connections to one Redis shared by the HTTP workers: a worker leases one for a request and gives it back, so
// no two threads ever write to one connection.
class RedisPool {
public:
    class Lease {
    public:
        Lease(RedisPool& pool, std::unique_ptr<RedisConnection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        ~Lease() { pool_.giveBack(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        RedisConnection* operator->() { return connection_.get(); }

    private:
        RedisPool& pool_;
        std::unique_ptr<RedisConnection> connection_;
    };

    RedisPool(std::string address, std::size_t size);
    // Waits for a free connection; throws StoreUnavailable when Redis cannot be reached.
    Lease lease();

private:
    void giveBack(std::unique_ptr<RedisConnection> connection);

    std::string address_;
    std::size_t size_;
    std::size_t opened_ = 0;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<RedisConnection>> idle_;
};

}  // namespace beatfall
