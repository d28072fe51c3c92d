#include "engine/net/WebTransfer.h"

#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioLoad.h"

namespace beatfall {
namespace {

// Redirects may not leave the web: a server must not send the client to a local file or another protocol.
constexpr const char* kAllowedProtocols = "http,https,file";
constexpr const char* kAllowedRedirectProtocols = "http,https";
// A POST goes to the web only: a body must not be written into a local file.
constexpr const char* kAllowedPostProtocols = "http,https";
constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "Beatfall/0.1";

bool isSuccessStatus(long status) { return status >= 200 && status < 300; }

}  // namespace

WebTransfer::WebTransfer(WebRequestKind kind, std::string url, const WebTimeouts& timeouts,
                         std::filesystem::path destination, WebPostBody post)
    : kind_(kind), state_(std::make_shared<WebRequestState>()), post_(std::move(post)) {
    state_->url = std::move(url);
    if (kind_ == WebRequestKind::File) {
        try {
            file_.emplace(std::move(destination));
        } catch (const std::runtime_error& error) {
            finish(WebOutcome::NetworkError, error.what());
            return;
        }
    }
    easy_ = curl_easy_init();
    if (easy_ == nullptr) {
        finish(WebOutcome::NetworkError, "cannot start a transfer");
        return;
    }
    const bool configured = configure(timeouts) && (kind_ != WebRequestKind::Post || configurePost());
    if (!configured) finish(WebOutcome::NetworkError, "cannot set up the transfer");
}

// The partial file removes itself and the decode stops with their members.
WebTransfer::~WebTransfer() {
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    if (headers_ != nullptr) curl_slist_free_all(headers_);
}

bool WebTransfer::configure(const WebTimeouts& timeouts) {
    bool ok = curl_easy_setopt(easy_, CURLOPT_URL, state_->url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedRedirectProtocols) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    ok = ok &&
         curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count())) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count())) == CURLE_OK;
    // No signals: time-outs must not interrupt the game's main thread.
    ok = ok && curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &WebTransfer::onBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_PRIVATE, this) == CURLE_OK;
    return ok;
}

bool WebTransfer::configurePost() {
    const std::string contentType = "Content-Type: " + post_.contentType;
    headers_ = curl_slist_append(headers_, contentType.c_str());
    // No "Expect: 100-continue" round trip for small bodies.
    if (headers_ != nullptr) headers_ = curl_slist_append(headers_, "Expect:");
    bool ok = headers_ != nullptr;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, kAllowedPostProtocols) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_) == CURLE_OK;
    ok = ok &&
         curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post_.body.size())) == CURLE_OK;
    // The body stays in post_ for the transfer's life, so libcurl reads it in place.
    ok = ok && curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, post_.body.data()) == CURLE_OK;
    return ok;
}

std::size_t WebTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<WebTransfer*>(self)->receive(data, size * count);
}

// Runs inside curl_multi_perform on the main thread. A short count makes libcurl stop with CURLE_WRITE_ERROR.
std::size_t WebTransfer::receive(const char* data, std::size_t size) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        state_->contentLength = length;
    }
    if (file_) {
        storeError_ = file_->write(data, size);
        if (!storeError_.empty()) {
            state_->result.noSpace = file_->outOfSpace();
            return 0;
        }
    } else {
        try {
            body_.append(data, size);
        } catch (const std::bad_alloc&) {
            storeError_ = "the answer is too large to keep in memory";
            return 0;
        }
    }
    state_->bytesReceived += size;
    return size;
}

void WebTransfer::complete(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    state_->result.status = status;
    std::string error;
    const WebOutcome outcome = outcomeOf(code, error);
    if (outcome == WebOutcome::Success) {
        succeed();
    } else {
        finish(outcome, std::move(error));
    }
}

WebOutcome WebTransfer::outcomeOf(CURLcode code, std::string& error) const {
    if (code == CURLE_OPERATION_TIMEDOUT) {
        error = errorText_[0] != '\0' ? errorText_ : "the request timed out";
        return WebOutcome::TimedOut;
    }
    if (code != CURLE_OK) {
        error = !storeError_.empty() ? storeError_ : errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(code);
        return WebOutcome::NetworkError;
    }
    const long status = state_->result.status;
    // A file:// read has no status.
    if (status != 0 && !isSuccessStatus(status)) {
        error = "the server answered HTTP " + std::to_string(status);
        return WebOutcome::HttpError;
    }
    // libcurl reports most cut-offs itself; this also covers a connection that closed right at a boundary.
    const auto received = static_cast<std::int64_t>(state_->bytesReceived);
    if (state_->contentLength >= 0 && received != state_->contentLength) {
        error = "the answer was cut off after " + std::to_string(received) + " of " +
                std::to_string(state_->contentLength) + " bytes";
        return WebOutcome::NetworkError;
    }
    return WebOutcome::Success;
}

void WebTransfer::succeed() {
    switch (kind_) {
        case WebRequestKind::Memory:
        case WebRequestKind::Post: break;
        case WebRequestKind::File: {
            std::string error = file_->commit();
            if (!error.empty()) {
                state_->result.noSpace = file_->outOfSpace();
                return finish(WebOutcome::NetworkError, std::move(error));
            }
            state_->result.file = file_->finalPath();
            file_.reset();
            break;
        }
        case WebRequestKind::Image: {
            state_->result.body = std::move(body_);
            if (state_->result.imageFormat() == ImageFormat::Unknown) {
                return finish(WebOutcome::NetworkError, "the answer is not a PNG or JPEG image");
            }
            break;
        }
        case WebRequestKind::Audio: {
            // The decoder reads a copy; the body stays in the result for whoever wants the bytes too.
            std::vector<unsigned char> bytes(body_.begin(), body_.end());
            decode_ = std::make_unique<AudioLoad>(std::move(bytes), state_->url);
            return;
        }
    }
    finish(WebOutcome::Success, {});
}

bool WebTransfer::pollDecode() {
    if (isDone()) return true;
    if (!decode_ || !decode_->isDone()) return false;
    state_->result.clip = decode_->clip();
    const std::string error = decode_->error();
    decode_.reset();
    finish(state_->result.clip ? WebOutcome::Success : WebOutcome::NetworkError,
           state_->result.clip ? std::string() : "the answer is not playable audio: " + error);
    return true;
}

void WebTransfer::cancel() {
    if (isDone()) return;
    decode_.reset();
    finish(WebOutcome::Cancelled, "the request was cancelled");
}

void WebTransfer::fail(std::string error) {
    if (isDone()) return;
    decode_.reset();
    finish(WebOutcome::NetworkError, std::move(error));
}

void WebTransfer::finish(WebOutcome outcome, std::string error) {
    if (file_) file_->discard();
    file_.reset();
    WebResult& result = state_->result;
    if (result.body.empty()) result.body = std::move(body_);
    result.outcome = outcome;
    result.error = error.empty() ? std::string() : state_->url + ": " + std::move(error);
    if (outcome == WebOutcome::Cancelled) {
        Log::debug("web request cancelled: ", state_->url);
    } else if (outcome != WebOutcome::Success) {
        Log::warning("web request failed (", toString(outcome), "): ", result.error);
    }
}

}  // namespace beatfall
