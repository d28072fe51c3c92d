#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/PartialFile.h"
#include "engine/net/ResumableFile.h"
#include "engine/net/WebRequestState.h"
#include "engine/net/WebTimeouts.h"

namespace beatfall {

class AudioLoad;

// Where a request's body goes and what it must turn out to be. Post sends a body and keeps the answer in memory;
// Resumable writes into the caller's file, continuing after what it holds when the server offers the rest.
// CacheFile: like File, for a file the game can fetch again, renamed into place without waiting for the disk.
enum class WebRequestKind { Memory, File, CacheFile, Image, Audio, Post, Resumable };

// What a POST sends.
struct WebPostBody {
    std::string body;
    std::string contentType;
};

// One request's libcurl easy handle with its body sink, from setup to its result. The WebClient adds the handle to
// its multi handle, and calls complete() when libcurl reports it done (after removing it again).
class WebTransfer {
public:
    // `maxBodyBytes` caps a body kept in memory or the file written (0: no cap); a larger answer ends as a
    // NetworkError.
    WebTransfer(WebRequestKind kind, std::string url, const WebTimeouts& timeouts,
                std::filesystem::path destination = {}, WebPostBody post = {}, std::uint64_t maxBodyBytes = 0);
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    const std::shared_ptr<WebRequestState>& state() const { return state_; }
    CURL* handle() const { return easy_; }
    // False when the request could not even start (no handle, an unwritable folder); its result is then set.
    bool ready() const { return !isDone(); }
    bool isDone() const { return state_->result.outcome != WebOutcome::Pending; }

    // Turns libcurl's code into the result; an audio request goes on to decode, so it may still not be done.
    void complete(CURLcode code);
    // Picks up a finished decode or flush to disk; true once the request is done.
    bool pollFinishing();
    // Ends the request as Cancelled: a partial file is removed and a decode abandoned. A file already being
    // flushed into place is whole and has replaced the old one: that request ends as its flush does instead.
    void cancel();
    // Ends a request that could not be run, as a NetworkError saying why.
    void fail(std::string error);

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    std::size_t receive(const char* data, std::size_t size);
    void receiveHeader(std::string_view line);
    bool keep(const char* data, std::size_t size);
    bool fitsTheCap(std::size_t size);
    bool beginResumable();
    bool configure(const WebTimeouts& timeouts);
    bool configurePost();
    bool configureRange();
    WebOutcome outcomeOf(CURLcode code, std::string& error) const;
    void succeed();
    void startCommit();
    void settleCommit();
    void finish(WebOutcome outcome, std::string error);

    WebRequestKind kind_;
    std::shared_ptr<WebRequestState> state_;
    CURL* easy_ = nullptr;
    WebPostBody post_;
    curl_slist* headers_ = nullptr;
    char errorText_[CURL_ERROR_SIZE] = {};
    std::string body_;
    std::unique_ptr<PartialFile> file_;
    std::optional<ResumableFile> resumable_;
    std::uint64_t maxBodyBytes_ = 0;
    // The current answer's status and headers (a redirect starts a new answer), for a resumed download.
    long answerStatus_ = 0;
    std::string contentRange_;
    std::string answerVersion_;
    bool answerBegun_ = false;
    // Why the body could not be stored, when that is what stopped the transfer.
    std::string storeError_;
    std::unique_ptr<AudioLoad> decode_;
    // A downloaded file being flushed to the disk and renamed into place off the game's thread: waiting for the
    // disk takes milliseconds, more than a frame can spare. Its answer is the error, empty when saved.
    struct CommitOutcome {
        std::string error;
        bool noSpace = false;
        std::filesystem::path file;
    };
    std::future<CommitOutcome> commit_;
};

}  // namespace beatfall
