/*
 * Answers each GET from the catalogue folder unless a test has set a special behaviour for that
 * path. Test threads change the behaviours and the server's threads read them, so both sides take
 * the mutex. A canned answer wins over an endless one, and an endless one over the folder's file
 * with its pacing or cut-off. Folder files are read anew for each request, so a test may rewrite
 * one between two downloads.
 */
#include "CatalogueServer.h"

#include <chrono>
#include <memory>
#include <thread>

namespace beatfall::testing {

CatalogueServer::CatalogueServer(const CatalogueFolder& folder) : folder_(folder) {
    http_.server().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response);
    });
    http_.start();
}

// Runs before any member is destroyed, so an endless provider sees the flag at its next call and
// ends its answer.
CatalogueServer::~CatalogueServer() { stopping_ = true; }

void CatalogueServer::endless(const std::string& path) {
    std::lock_guard lock(mutex_);
    endless_.insert(path);
}

void CatalogueServer::cutOffOnce(const std::string& path, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    cutOffs_[path] = bytes;
}

void CatalogueServer::answer(const std::string& path, int status, std::string body, std::string type) {
    std::lock_guard lock(mutex_);
    canned_[path] = Canned{status, std::move(body), std::move(type)};
}

void CatalogueServer::pace(const std::string& path) {
    std::lock_guard lock(mutex_);
    paced_.insert(path);
}

// Takes back answer and endless; pacing and a cut-off not yet used stay set for the path.
void CatalogueServer::serveFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    canned_.erase(path);
    endless_.erase(path);
}

std::vector<CatalogueServer::Request> CatalogueServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void CatalogueServer::serve(const httplib::Request& request, httplib::Response& response) {
    std::size_t cutAt = 0;
    bool paced = false;
    bool endless = false;
    {
        // The lock covers just the lookups: the file is read and the body sent without it, so a
        // slow transfer does not block the test's calls.
        std::lock_guard lock(mutex_);
        requests_.push_back({request.path, request.get_header_value("Range")});
        if (auto canned = canned_.find(request.path); canned != canned_.end()) {
            response.status = canned->second.status;
            response.set_content(canned->second.body, canned->second.type.c_str());
            return;
        }
        // Erased as it is taken, so the client's next request for the path gets the whole rest.
        if (auto cut = cutOffs_.find(request.path); cut != cutOffs_.end()) {
            cutAt = cut->second;
            cutOffs_.erase(cut);
        }
        paced = paced_.contains(request.path);
        endless = endless_.contains(request.path);
    }
    const std::filesystem::path file = folder_.root() / request.path.substr(1);
    if (endless) {
        // The provider runs after this method has returned, so it shares ownership of the bytes.
        auto body = std::make_shared<std::string>(folder_.read(request.path.substr(1)));
        response.set_chunked_content_provider("audio/mpeg", [this, body](std::size_t, httplib::DataSink& sink) {
            return !stopping_ && sink.write(body->data(), body->size());
        });
        return;
    }
    std::error_code error;
    if (request.path.find("..") != std::string::npos || !std::filesystem::is_regular_file(file, error)) {
        response.status = 404;
        response.set_content("<html>not found</html>", "text/html");
        return;
    }
    auto body = std::make_shared<std::string>(folder_.read(request.path.substr(1)));
    response.set_header("ETag", "\"v1\"");
    response.set_header("Accept-Ranges", "bytes");
    // The server library answers a Range request from the provider itself (206 with Content-Range).
    response.set_content_provider(body->size(), "application/octet-stream",
                                  [body, cutAt, paced](std::size_t offset, std::size_t length,
                                                       httplib::DataSink& sink) {
                                      // At most 32 KiB go out per call, after 4 ms; the library
                                      // calls again with the advanced offset, so 1 MiB takes 32
                                      // calls and at least 128 ms.
                                      if (paced) {
                                          constexpr std::size_t kPiece = 32 * 1024;
                                          std::this_thread::sleep_for(std::chrono::milliseconds(4));
                                          return sink.write(body->data() + offset, std::min(length, kPiece));
                                      }
                                      // With a cut at 100 and a call for 5000 bytes from offset 0,
                                      // 100 bytes are written and false drops the connection short
                                      // of the declared length.
                                      if (cutAt > 0 && offset + length > cutAt) {
                                          if (offset < cutAt) sink.write(body->data() + offset, cutAt - offset);
                                          return false;
                                      }
                                      return sink.write(body->data() + offset, length);
                                  });
}

}  // namespace beatfall::testing
