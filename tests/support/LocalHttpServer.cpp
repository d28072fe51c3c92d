/*
 * Runs an httplib server on a loopback port for tests. The constructor already binds the port, so
 * url() is valid before start() launches the listening thread; the destructor stops the server and
 * then joins that thread.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace beatfall::testing {

LocalHttpServer::LocalHttpServer() {
    // Idle keep-alive connections hold the server's stop() up to this long.
    server_.set_keep_alive_timeout(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port for the test server");
}

LocalHttpServer::~LocalHttpServer() {
    server_.stop();
    // A server that was never started has no thread to join. Otherwise the join is required,
    // because destroying a joinable std::thread terminates the program.
    if (thread_.joinable()) thread_.join();
}

void LocalHttpServer::start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only works on a running server, so the destructor could otherwise miss a late start.
    for (int wait = 0; wait < 1000 && !server_.is_running(); ++wait) {
        // At most 1000 waits of about a millisecond each, so start() gives up after roughly a
        // second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string LocalHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int LocalHttpServer::unusedPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to choose a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    ::close(socket);
    if (!bound) throw std::runtime_error("cannot find an unused loopback port");
    return ntohs(address.sin_port);
}

}  // namespace beatfall::testing
