#pragma once

#include <cstdint>
#include <string>

#include "engine/net/WebResult.h"

namespace beatfall {

class WebClient;

// What a request's handles share with the client that runs it. Touched on the main thread only.
struct WebRequestState {
    std::string url;
    WebResult result;
    std::uint64_t bytesReceived = 0;
    // From the answer's Content-Length; negative while unknown.
    std::int64_t contentLength = -1;
    // Bytes a resumed download already held before this request: its answer is only the rest.
    std::uint64_t resumedFrom = 0;
    // The client running the request; null once it has ended, so that cancel() needs no live client.
    WebClient* client = nullptr;
};

}  // namespace beatfall
