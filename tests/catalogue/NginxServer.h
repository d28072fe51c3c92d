#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace beatfall::testing {

// A real nginx (Debian's) serving a folder on a free loopback port, with the repository's catalogue server block
// (deploy/nginx) and a generated main configuration in a temporary folder. It runs as a single process under a user
// that is not root (nobody, when the test itself runs as root) and is ended by its PID when the object dies.
class NginxServer {
public:
    static constexpr const char* kProgram = "/usr/sbin/nginx";

    explicit NginxServer(const std::filesystem::path& root);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    static bool installed();
    // Empty when it serves; otherwise why it does not (its error log included).
    const std::string& problem() const { return problem_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The access log so far: one line per request, with its status.
    std::string accessLog() const;

private:
    void writeConfiguration(const std::filesystem::path& root);
    void launch();
    bool waitUntilServing();

    TempDir folder_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string problem_;
};

}  // namespace beatfall::testing
