/*
 * Runs requests side by side on one libcurl multi handle, without a thread of its own. start()
 * builds a transfer, adds its easy handle to the multi handle and lists it in transfers_; no bytes
 * move until poll() drives libcurl. A transfer stays listed through any background commit or
 * decode that follows its last byte, and leaves once done or cancelled. The state shared with the
 * request handles outlives it, and that state's client pointer is set only while the transfer is
 * listed.
 */
#include "engine/net/WebClient.h"

#include <algorithm>
#include <mutex>

#include "engine/Log.h"
#include "engine/NoSpaceNotice.h"
#include "engine/net/WebTransfer.h"

namespace beatfall {
namespace {

// libcurl's global set-up is not thread-safe and must happen once, before any handle exists.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A failure is only logged, and since the lambda still returns normally, call_once does
        // not try again.
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::error("cannot initialise libcurl");
    });
}

}  // namespace

WebClient::WebClient() : WebClient(WebTimeouts{}) {}

WebClient::WebClient(WebTimeouts defaults) : defaults_(defaults) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    // The client stays usable without a multi handle: start() then fails requests and poll()
    // returns at once.
    if (multi_ == nullptr) Log::error("cannot create the web client: curl_multi_init failed");
}

// Each easy handle leaves the multi handle before clear() frees it, and the multi handle goes
// last. A file commit already under way is waited for, so this can block.
WebClient::~WebClient() {
    for (auto& transfer : transfers_) {
        detach(*transfer);
        transfer->cancel();
    }
    transfers_.clear();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

WebRequest WebClient::get(std::string url, std::optional<WebTimeouts> timeouts, std::uint64_t maxBodyBytes) {
    return start(WebRequestKind::Memory, std::move(url), timeouts, {}, {}, maxBodyBytes);
}

// The cap counts held bytes: with a cap of 100 and 60 held, a continuation announcing 50 is
// refused, as 110 exceeds it.
WebRequest WebClient::getResumable(std::string url, std::filesystem::path file, std::optional<WebTimeouts> timeouts,
                                   std::uint64_t maxFileBytes) {
    return start(WebRequestKind::Resumable, std::move(url), timeouts, std::move(file), {}, maxFileBytes);
}

WebRequest WebClient::getToFile(std::string url, std::filesystem::path file, std::optional<WebTimeouts> timeouts,
                                std::uint64_t maxFileBytes) {
    return start(WebRequestKind::File, std::move(url), timeouts, std::move(file), {}, maxFileBytes);
}

WebRequest WebClient::getToCache(std::string url, std::filesystem::path file, std::optional<WebTimeouts> timeouts,
                                 std::uint64_t maxFileBytes) {
    return start(WebRequestKind::CacheFile, std::move(url), timeouts, std::move(file), {}, maxFileBytes);
}

WebRequest WebClient::getImage(std::string url, std::optional<WebTimeouts> timeouts, std::uint64_t maxBodyBytes) {
    return start(WebRequestKind::Image, std::move(url), timeouts, {}, {}, maxBodyBytes);
}

WebRequest WebClient::getAudio(std::string url, std::optional<WebTimeouts> timeouts, std::uint64_t maxBodyBytes) {
    return start(WebRequestKind::Audio, std::move(url), timeouts, {}, {}, maxBodyBytes);
}

WebRequest WebClient::post(std::string url, std::string body, std::string contentType,
                           std::optional<WebTimeouts> timeouts) {
    return start(WebRequestKind::Post, std::move(url), timeouts, {},
                 WebPostBody{.body = std::move(body), .contentType = std::move(contentType)});
}

WebRequest WebClient::start(WebRequestKind kind, std::string url, std::optional<WebTimeouts> timeouts,
                            std::filesystem::path file, WebPostBody post, std::uint64_t maxBodyBytes) {
    // The defaults are read here, so changing them later leaves running requests as they are.
    auto transfer = std::make_unique<WebTransfer>(kind, std::move(url), timeouts.value_or(defaults_), std::move(file),
                                                  std::move(post), maxBodyBytes);
    WebRequest request(transfer->state());
    // The constructor has already recorded the failure in the shared state, which the returned
    // handle keeps alive.
    if (!transfer->ready()) return request;
    if (multi_ == nullptr || curl_multi_add_handle(multi_, transfer->handle()) != CURLM_OK) {
        transfer->fail("the web client cannot run transfers");
        return request;
    }
    transfer->state()->client = this;
    transfers_.push_back(std::move(transfer));
    return request;
}

void WebClient::poll() {
    if (multi_ == nullptr || transfers_.empty()) return;
    int running = 0;
    const CURLMcode code = curl_multi_perform(multi_, &running);
    if (code != CURLM_OK) Log::error("web transfers stalled: ", curl_multi_strerror(code));
    // Results come first because they may start a commit or decode; removal comes last so that
    // whatever ended in this call leaves in it.
    finishTransfers();
    for (auto& transfer : transfers_) transfer->pollFinishing();
    removeDone();
}

// Hands libcurl's finished transfers their result codes.
void WebClient::finishTransfers() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the handle's removal: keep what is needed first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                        [easy](const auto& transfer) { return transfer->handle() == easy; });
        if (found == transfers_.end()) continue;
        // Only the multi handle lets go here: complete() still reads the status from the easy
        // handle.
        curl_multi_remove_handle(multi_, easy);
        (*found)->complete(result);
    }
}

void WebClient::removeDone() {
    std::erase_if(transfers_, [this](const auto& transfer) {
        if (!transfer->isDone()) return false;
        const std::shared_ptr<WebRequestState>& state = transfer->state();
        state->client = nullptr;
        // Only transfers that end through poll() are reported, once each, as they are erased right
        // after.
        if (state->result.noSpace && noSpace_ != nullptr) noSpace_->report("download of " + state->url);
        return true;
    });
}

void WebClient::cancel(WebRequestState& state) {
    const auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                    [&state](const auto& transfer) { return transfer->state().get() == &state; });
    // Not listed means already ended, so its result stays untouched.
    if (found == transfers_.end()) return;
    detach(**found);
    (*found)->cancel();
    transfers_.erase(found);
}

// Takes the transfer off the multi handle (a no-op once removed, as during a decode) and out of its handles' reach.
void WebClient::detach(WebTransfer& transfer) {
    // Listed transfers were added to multi_ first, so it is not null here.
    curl_multi_remove_handle(multi_, transfer.handle());
    transfer.state()->client = nullptr;
}

}  // namespace beatfall
