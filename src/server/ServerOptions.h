#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "server/ServiceLimits.h"

namespace beatfall {

class ServerOptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command line of beatfall-scores:
//   --listen HOST:PORT --redis HOST:PORT --catalogue URL --level-key-file FILE
//   [--trusted-proxy ADDRESS]... [--per-key N] [--per-address N] [--largest-body BYTES]
struct ServerOptions {
    std::string listenHost = "127.0.0.1";
    int listenPort = 0;
    std::string redis = "127.0.0.1:6379";
    std::string catalogue;
    std::string levelKeyFile;
    std::vector<std::string> trustedProxies;
    ServiceLimits limits;

    // Throws ServerOptionsError saying what is wrong.
    static ServerOptions parse(const std::vector<std::string>& arguments);
    static const char* usage();
};

}  // namespace beatfall
