#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/WebRequestState.h"

namespace beatfall {

// A handle to one request of a WebClient, cheap to copy: every copy sees the same request. A sequence can
// `co_await` it (it has isDone()). Dropping every handle does not stop the request (a download into a file may be
// left to finish); cancel() does.
class WebRequest {
public:
    // An empty handle, for a request never made: done, and Cancelled.
    WebRequest() = default;
    explicit WebRequest(std::shared_ptr<WebRequestState> state) : state_(std::move(state)) {}

    bool valid() const { return state_ != nullptr; }
    bool isDone() const;
    // From 0 to 1: bytes received over Content-Length while running (0 when the length is unknown), a resumed
    // download's held bytes included; 1 on success.
    float progress() const;
    // Body bytes received so far, for a display when the length is unknown.
    std::uint64_t bytesReceived() const { return state_ ? state_->bytesReceived : 0; }
    // What a resumed download held before this request (0 when it started from nothing).
    std::uint64_t resumedFrom() const { return state_ ? state_->resumedFrom : 0; }
    const WebResult& result() const;
    const std::string& url() const;

    // Stops a running request at once: it ends as Cancelled and leaves no partial file. Does nothing once done.
    void cancel();

private:
    std::shared_ptr<WebRequestState> state_;
};

}  // namespace beatfall
