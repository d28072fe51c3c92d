/*
 * Starts a private nginx for a test and stops it again. The constructor picks a port, writes the
 * configuration around the repository's server block, forks the server and polls until it accepts
 * connections. A step that fails leaves its reason in `problem_` instead of throwing, and a
 * configuration problem prevents the launch. `pid_` is positive only while there is a child to
 * stop, which the destructor relies on.
 */
#include "NginxServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "support/FileText.h"
#include "support/LocalHttpServer.h"

namespace beatfall::testing {
namespace {

const std::filesystem::path kServerBlock = std::filesystem::path(BEATFALL_SOURCE_DIR) / "deploy/nginx/beatfall-catalogue.conf";

// A completed connection is proof enough that something listens on the port; no request is sent,
// so the probe adds no request of its own to the access log. If no socket can be made, connecting
// fails too and the answer is false.
bool accepts(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return connected;
}

// Who nginx runs as when the test is root: nginx must not, and need not, run with root's rights here.
const passwd* unprivilegedUser() { return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr; }

}  // namespace

bool NginxServer::installed() { return ::access(kProgram, X_OK) == 0; }

NginxServer::NginxServer(const std::filesystem::path& root) {
    port_ = LocalHttpServer::unusedPort();
    writeConfiguration(root);
    if (!problem_.empty()) return;
    launch();
    if (pid_ > 0 && !waitUntilServing()) problem_ = "nginx did not start: " + readFile(folder_ / "error.log");
}

NginxServer::~NginxServer() {
    // The guard matters because `kill` with 0 or -1 addresses whole groups of processes. Waiting
    // afterwards reaps the child and ensures it has ended before `folder_` is destroyed.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

// The repository's server block with this test's port and folder, inside a main configuration of the test's own.
void NginxServer::writeConfiguration(const std::filesystem::path& root) {
    std::string block = readFile(kServerBlock);
    if (block.empty()) {
        problem_ = "cannot read " + kServerBlock.string();
        return;
    }
    // The IPv6 line is removed so that the server listens on the loopback address alone.
    block = std::regex_replace(block, std::regex(R"(listen \[::\]:80;)"), "");
    block = std::regex_replace(block, std::regex(R"(listen 80;)"), "listen 127.0.0.1:" + std::to_string(port_) + ";");
    block = std::regex_replace(block, std::regex(R"(root [^;]+;)"), "root " + root.string() + ";");
    writeFile(folder_ / "catalogue.conf", block);
    const std::string here = folder_.path().string();
    // Without a daemon or master process, the forked PID is the server itself, so signalling and
    // waiting for it is enough. The temporary paths move into the test's folder, where an
    // unprivileged user can write.
    writeFile(folder_ / "nginx.conf", "daemon off;\nmaster_process off;\nworker_processes 1;\npid " + here +
                                          "/nginx.pid;\nerror_log " + here + "/error.log warn;\n"
                                          "events { worker_connections 64; }\n"
                                          "http {\n  access_log " + here + "/access.log;\n"
                                          "  client_body_temp_path " + here + "/body;\n  proxy_temp_path " + here +
                                          "/proxy;\n  fastcgi_temp_path " + here + "/fastcgi;\n  uwsgi_temp_path " +
                                          here + "/uwsgi;\n  scgi_temp_path " + here + "/scgi;\n  include " + here +
                                          "/catalogue.conf;\n}\n");
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    if (const passwd* user = unprivilegedUser()) {
        if (::chown(folder_.path().c_str(), user->pw_uid, user->pw_gid) != 0) problem_ = "cannot hand the folder over";
    }
}

void NginxServer::launch() {
    const std::string prefix = folder_.path().string() + "/";
    const std::string configuration = prefix + "nginx.conf";
    const std::string errorLog = prefix + "error.log";
    const passwd* user = unprivilegedUser();
    pid_ = ::fork();
    if (pid_ == 0) {
        // The group is changed first, because after `setuid` the process no longer has the right
        // to do it. `_exit` ends the child without running the test program's exit handlers or
        // flushing its copied buffers.
        if (user != nullptr && (::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0)) ::_exit(126);
        ::execl(kProgram, kProgram, "-p", prefix.c_str(), "-c", configuration.c_str(), "-e", errorLog.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid_ < 0) problem_ = "cannot start nginx";
}

bool NginxServer::waitUntilServing() {
    // Up to 500 tries with 10 ms between them, so about five seconds.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (accepts(port_)) return true;
        int status = 0;
        // The server ended early, for example over a bad configuration. This call has already
        // reaped it, so the PID is cleared to keep the destructor from signalling a number that
        // may belong to another process by then.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string NginxServer::accessLog() const { return readFile(folder_ / "access.log"); }

}  // namespace beatfall::testing
