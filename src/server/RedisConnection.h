#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace beatfall {

// Redis did not answer, or answered with an error: the request cannot be served, nothing was half-written.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One reply of Redis, read into plain values: what the store's callers need of hiredis's reply tree.
struct RedisReply {
    enum class Kind { Nil, Integer, Text, List };
    Kind kind = Kind::Nil;
    std::int64_t integer = 0;
    std::string text;
    std::vector<RedisReply> items;
};

// One connection to one Redis (host:port). Commands are sent as binary-safe argument lists, never as formatted
// text, so no value a player sends can change what a command does.
class RedisConnection {
public:
    // Throws StoreUnavailable when Redis cannot be reached.
    explicit RedisConnection(const std::string& address);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Throws StoreUnavailable on a lost connection or an error reply; the connection is then dropped and made
    // again on the next command.
    RedisReply command(const std::vector<std::string_view>& arguments);

private:
    void connect();

    std::string host_;
    int port_ = 6379;
    redisContext* context_ = nullptr;
};

}  // namespace beatfall
