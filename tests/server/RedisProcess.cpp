/*
 * Runs a real redis-server as a child process for a test. The constructor takes a port the kernel
 * reports as free, forks, and returns only once a TCP connection to that port succeeds, so a
 * caller can connect at once. stop() ends the child, either early from a test or from the
 * destructor.
 */
#include "server/RedisProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace beatfall::testing {
namespace {

// Binding to port 0 makes the kernel pick an unused port, and getsockname reads back which one.
int freePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

bool answers(int port) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return connected;
}

}  // namespace

RedisProcess::RedisProcess(const std::filesystem::path& folder) : port_(freePort()) {
    pid_ = fork();
    if (pid_ == 0) {
        const std::string port = std::to_string(port_);
        const std::string dir = folder.string();
        // Its start-up lines are noise in a test's output.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
               "--appendonly", "no", "--dir", dir.c_str(), "--loglevel", "warning", static_cast<char*>(nullptr));
        // Reached only when execlp fails; _exit skips the exit handlers the child inherited from
        // the test program.
        _exit(127);
    }
    // 200 tries with 25 ms between them give the server about five seconds.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (answers(port_)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // A constructor that throws gets no destructor call, so the child has to be ended here.
    stop();
    throw std::runtime_error("redis-server did not start (is it installed? scripts/setup installs it)");
}

RedisProcess::~RedisProcess() { stop(); }

void RedisProcess::stop() {
    // After the first stop pid_ is -1, so a second one, as from the destructor, does nothing.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace beatfall::testing
