#pragma once

#include <memory>
#include <string>

#include "server/ClientAddress.h"
#include "server/ScoreService.h"

namespace httplib {
class Server;
}

namespace beatfall {

// The score API over HTTP (docs/SCORES_API.md): routes each request to the service, the submitter's address
// read through ClientAddress.
class ScoreHttpServer {
public:
    ScoreHttpServer(ScoreService& service, ClientAddress addresses);
    ~ScoreHttpServer();
    ScoreHttpServer(const ScoreHttpServer&) = delete;
    ScoreHttpServer& operator=(const ScoreHttpServer&) = delete;

    // Binds host:port (port 0: a free one); false when it cannot. Returns the bound port through `port`.
    bool bind(const std::string& host, int& port);
    // Serves until stop(); blocks.
    void serve();
    void stop();

private:
    void route();

    ScoreService& service_;
    ClientAddress addresses_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace beatfall
