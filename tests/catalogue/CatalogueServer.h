#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CatalogueFolder.h"
#include "support/LocalHttpServer.h"

namespace beatfall::testing {

// Serves a catalogue folder over a real HTTP server on 127.0.0.1, as a static web server does (ranges of a
// stable ETag included), and misbehaves on request: cuts off a file's body once, or answers a path with a web
// page or a status of the test's choosing. Records each request's path and Range header.
class CatalogueServer {
public:
    explicit CatalogueServer(const CatalogueFolder& folder);
    ~CatalogueServer();
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    std::string base() const { return http_.url(""); }
    // The next answer for `path` ("/musics/5.mp3") declares the whole file but sends only `bytes` of it.
    void cutOffOnce(const std::string& path, std::size_t bytes);
    // Every answer for `path` is this status and body (a captive portal's page, a 404, ...).
    void answer(const std::string& path, int status, std::string body, std::string type = "text/html");
    // Sends the file at `path` in small pieces with a pause between them, so that its progress can be seen.
    void pace(const std::string& path);
    // Every answer for `path` is the folder's file over and over without end (and without a length).
    void endless(const std::string& path);
    // Serves the folder's file at `path` again.
    void serveFile(const std::string& path);

    struct Request {
        std::string path;
        std::string range;
    };
    std::vector<Request> requests() const;

private:
    void serve(const httplib::Request& request, httplib::Response& response);

    const CatalogueFolder& folder_;
    mutable std::mutex mutex_;
    std::map<std::string, std::size_t> cutOffs_;
    std::set<std::string> paced_;
    std::set<std::string> endless_;
    // Ends the endless answers when the server goes.
    std::atomic<bool> stopping_{false};
    struct Canned {
        int status;
        std::string body;
        std::string type;
    };
    std::map<std::string, Canned> canned_;
    std::vector<Request> requests_;
    // Last, so it is destroyed first: its thread may still be serving a request that reads the members above.
    LocalHttpServer http_;
};

}  // namespace beatfall::testing
