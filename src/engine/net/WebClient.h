#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/net/WebTimeouts.h"
#include "engine/net/WebTransfer.h"

namespace beatfall {

class NoSpaceNotice;
class WebTransfer;
enum class WebRequestKind;

// The engine's web client: GET and POST requests over libcurl's multi interface, advanced by poll() once per frame on
// the main thread, so no game thread is involved. Addresses may be http, https or file (an offline catalogue reads the
// same way; a file:// address's query string is ignored). Redirects are followed up to five times, to http and
// https only. Destroying the client cancels whatever still runs.
class WebClient {
public:
    WebClient();
    explicit WebClient(WebTimeouts defaults);
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The body into memory; with `maxBodyBytes` (not 0) a larger answer ends as a NetworkError while it comes.
    WebRequest get(std::string url, std::optional<WebTimeouts> timeouts = std::nullopt, std::uint64_t maxBodyBytes = 0);
    // The body into a file, through a temporary name renamed over `file` only on success; a failure leaves what
    // was at `file` before as it was. With `maxFileBytes` (not 0) a larger file ends as a NetworkError, at once when
    // its announced length says so, else as the bytes come (an endless answer must not fill the disk).
    WebRequest getToFile(std::string url, std::filesystem::path file,
                         std::optional<WebTimeouts> timeouts = std::nullopt, std::uint64_t maxFileBytes = 0);
    // The same for a cached copy the game can fetch again (a cover): replaced whole, but not waited for on the disk,
    // so a frame that finishes one does not stall on it.
    WebRequest getToCache(std::string url, std::filesystem::path file,
                          std::optional<WebTimeouts> timeouts = std::nullopt, std::uint64_t maxFileBytes = 0);
    // The body into `file` itself (ResumableFile): a failure keeps what arrived, and the next request for the same
    // file asks an http(s) server only for the rest of the same version. The caller flushes the file to the disk
    // (FileFlush) and moves it into place.
    // `maxFileBytes` caps the whole file, what it held included; a file that outgrows it is forgotten.
    WebRequest getResumable(std::string url, std::filesystem::path file,
                            std::optional<WebTimeouts> timeouts = std::nullopt, std::uint64_t maxFileBytes = 0);
    // Encoded image bytes, for the renderer to decode; succeeds only for PNG or JPEG data. `maxBodyBytes` as get's.
    WebRequest getImage(std::string url, std::optional<WebTimeouts> timeouts = std::nullopt,
                        std::uint64_t maxBodyBytes = 0);
    // An MP3 downloaded into memory, then decoded in the background; on success the result holds the clip.
    WebRequest getAudio(std::string url, std::optional<WebTimeouts> timeouts = std::nullopt,
                        std::uint64_t maxBodyBytes = 0);

    // Where a download that fails for want of space is reported; none by default.
    void reportNoSpaceTo(NoSpaceNotice* notice) { noSpace_ = notice; }
    // Sends `body` as an HTTP POST with the given Content-Type and keeps the answer in memory. Only http and https;
    // redirects are not followed (a moved address ends as an HttpError with its 3xx status), so a body is never
    // sent on to an address the caller did not choose.
    WebRequest post(std::string url, std::string body, std::string contentType,
                    std::optional<WebTimeouts> timeouts = std::nullopt);

    // Advances every transfer without blocking and ends those that are over. Once per frame.
    void poll();

    // Requests still running (transfers and decodes).
    std::size_t activeCount() const { return transfers_.size(); }
    const WebTimeouts& defaultTimeouts() const { return defaults_; }
    void setDefaultTimeouts(const WebTimeouts& defaults) { defaults_ = defaults; }

private:
    friend class WebRequest;

    WebRequest start(WebRequestKind kind, std::string url, std::optional<WebTimeouts> timeouts,
                     std::filesystem::path file = {}, WebPostBody post = {}, std::uint64_t maxBodyBytes = 0);
    void cancel(WebRequestState& state);
    void finishTransfers();
    void removeDone();
    void detach(WebTransfer& transfer);

    CURLM* multi_ = nullptr;
    WebTimeouts defaults_;
    std::vector<std::unique_ptr<WebTransfer>> transfers_;
    NoSpaceNotice* noSpace_ = nullptr;
};

}  // namespace beatfall
