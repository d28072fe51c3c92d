/*
 * Talks to Redis through hiredis and turns its replies into plain values. The constructor splits
 * the address and connects at once; command sends one argument list, waits for the reply and
 * copies it with readReply before the hiredis tree is freed. A null `context_` means there is no
 * connection, and the next command makes one. Nothing here locks, so one thread at a time may use
 * a connection.
 */
#include "server/RedisConnection.h"

#include <hiredis/hiredis.h>

#include <charconv>

namespace beatfall {
namespace {

RedisReply readReply(const redisReply& reply) {
    RedisReply out;
    switch (reply.type) {
        case REDIS_REPLY_INTEGER:
            out.kind = RedisReply::Kind::Integer;
            out.integer = reply.integer;
            break;
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
            out.kind = RedisReply::Kind::Text;
            // Copied by length, so text with zero bytes in it stays whole.
            out.text.assign(reply.str, reply.len);
            break;
        case REDIS_REPLY_ARRAY:
            out.kind = RedisReply::Kind::List;
            for (std::size_t i = 0; i < reply.elements; ++i) out.items.push_back(readReply(*reply.element[i]));
            break;
        // Nil and the types not named above, an error inside a list included, stay Kind::Nil.
        default: break;
    }
    return out;
}

}  // namespace

// "cache:6380" gives host "cache" and port 6380; without a colon the whole text is the host and
// the port stays 6379.
RedisConnection::RedisConnection(const std::string& address) {
    const auto colon = address.rfind(':');
    host_ = address.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string portText = address.substr(colon + 1);
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port_);
        // from_chars stops at the first character that is no digit, so the check on `end` is what
        // refuses "6380x".
        if (error != std::errc() || end != portText.data() + portText.size() || port_ <= 0 || port_ > 65535) {
            throw StoreUnavailable("the Redis address " + address + " has no valid port");
        }
    }
    connect();
}

RedisConnection::~RedisConnection() {
    if (context_ != nullptr) redisFree(context_);
}

void RedisConnection::connect() {
    const timeval timeout{2, 0};
    context_ = redisConnectWithTimeout(host_.c_str(), port_, timeout);
    if (context_ == nullptr || context_->err != 0) {
        const std::string why = context_ != nullptr ? context_->errstr : "out of memory";
        // Freed here because a throw out of the constructor means the destructor never runs; the
        // null keeps a later command from using it.
        if (context_ != nullptr) redisFree(context_);
        context_ = nullptr;
        throw StoreUnavailable("cannot reach Redis at " + host_ + ":" + std::to_string(port_) + ": " + why);
    }
    redisSetTimeout(context_, timeout);
}

RedisReply RedisConnection::command(const std::vector<std::string_view>& arguments) {
    if (context_ == nullptr) connect();
    std::vector<const char*> parts;
    std::vector<std::size_t> lengths;
    for (const std::string_view argument : arguments) {
        parts.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(parts.size()), parts.data(), lengths.data()));
    // No reply means the hiredis context can't be used again. The reason is copied out before the
    // context that holds it is freed, and the command is not sent again.
    if (reply == nullptr) {
        const std::string why = context_->errstr;
        redisFree(context_);
        context_ = nullptr;
        throw StoreUnavailable("Redis connection lost: " + why);
    }
    std::unique_ptr<redisReply, void (*)(void*)> owned(reply, freeReplyObject);
    if (reply->type == REDIS_REPLY_ERROR)
        throw StoreUnavailable("Redis refused a command: " + std::string(reply->str, reply->len));
    return readReply(*reply);
}

}  // namespace beatfall
