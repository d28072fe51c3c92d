#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace beatfall::testing {

// A real redis-server of its own on a free port of 127.0.0.1, keeping nothing on disk; ended (by its PID) when
// the object dies.
class RedisProcess {
public:
    explicit RedisProcess(const std::filesystem::path& folder);
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    void stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace beatfall::testing
