#pragma once

#include <httplib.h>

#include <string>
#include <string_view>
#include <thread>

namespace beatfall::testing {

// A real HTTP server on 127.0.0.1 at a free port, serving on its own thread from start() until it is destroyed.
// Routes are added to server() before start().
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return server_; }
    void start();
    std::string url(std::string_view path) const;

    // A loopback port that nothing listens on: bound, read and closed again.
    static int unusedPort();

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace beatfall::testing
