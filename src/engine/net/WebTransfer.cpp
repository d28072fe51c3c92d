#include "engine/net/WebTransfer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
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

constexpr long kPartialContent = 206;
constexpr long kRangeNotSatisfiable = 416;
// A song's files come in reads of this much (libcurl's default is 16 KiB): fewer callbacks and writes a frame.
constexpr long kBulkBufferBytes = 256 * 1024;

// An error page of a resumed download is kept in memory for its details, this much of it.
constexpr std::size_t kErrorBodyBytes = 64 * 1024;

// The value of a header line when it is `name` (any case), otherwise nullopt.
std::optional<std::string> headerValue(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return std::nullopt;
    }
    std::string_view value = line.substr(name.size() + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
    return std::string(value);
}

}  // namespace

WebTransfer::WebTransfer(WebRequestKind kind, std::string url, const WebTimeouts& timeouts,
                         std::filesystem::path destination, WebPostBody post, std::uint64_t maxBodyBytes)
    : kind_(kind), state_(std::make_shared<WebRequestState>()), post_(std::move(post)), maxBodyBytes_(maxBodyBytes) {
    state_->url = std::move(url);
    try {
        if (kind_ == WebRequestKind::File || kind_ == WebRequestKind::CacheFile) {
            file_ = std::make_unique<PartialFile>(std::move(destination), kind_ == WebRequestKind::CacheFile
                                                                              ? PartialFile::Durability::Cache
                                                                              : PartialFile::Durability::Flushed);
        }
        if (kind_ == WebRequestKind::Resumable) resumable_.emplace(std::move(destination));
    } catch (const std::runtime_error& error) {
        finish(WebOutcome::NetworkError, error.what());
        return;
    }
    easy_ = curl_easy_init();
    if (easy_ == nullptr) {
        finish(WebOutcome::NetworkError, "cannot start a transfer");
        return;
    }
    const bool configured = configure(timeouts) && (kind_ != WebRequestKind::Post || configurePost()) &&
                            (kind_ != WebRequestKind::Resumable || configureRange());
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
    if (timeouts.lowSpeedBytesPerSecond > 0) {
        ok = ok && curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(timeouts.lowSpeedBytesPerSecond)) ==
                       CURLE_OK;
        ok = ok && curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.lowSpeedWindow.count())) ==
                       CURLE_OK;
    }
    // No signals: time-outs must not interrupt the game's main thread.
    ok = ok && curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &WebTransfer::onBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &WebTransfer::onHeader) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy_, CURLOPT_PRIVATE, this) == CURLE_OK;
    const bool bulk = kind_ == WebRequestKind::File || kind_ == WebRequestKind::CacheFile ||
                      kind_ == WebRequestKind::Resumable || kind_ == WebRequestKind::Audio;
    if (bulk) ok = ok && curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kBulkBufferBytes) == CURLE_OK;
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

// Asks for the rest of what the file holds, of the version it holds: a server with another version answers whole.
bool WebTransfer::configureRange() {
    const std::uint64_t offset = resumable_->resumeOffset();
    if (offset == 0) return true;
    const std::string range = "Range: bytes=" + std::to_string(offset) + "-";
    const std::string ifRange = "If-Range: " + resumable_->version();
    headers_ = curl_slist_append(headers_, range.c_str());
    if (headers_ != nullptr) headers_ = curl_slist_append(headers_, ifRange.c_str());
    return headers_ != nullptr && curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_) == CURLE_OK;
}

std::size_t WebTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<WebTransfer*>(self)->receive(data, size * count);
}

std::size_t WebTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    static_cast<WebTransfer*>(self)->receiveHeader(std::string_view(data, size * count));
    return size * count;
}

// Each answer (a redirect brings several) starts with its status line; only the last one's headers count.
void WebTransfer::receiveHeader(std::string_view line) {
    if (line.starts_with("HTTP/")) {
        const std::size_t space = line.find(' ');
        answerStatus_ = space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
        contentRange_.clear();
        answerVersion_.clear();
        return;
    }
    if (auto range = headerValue(line, "content-range")) contentRange_ = std::move(*range);
    if (auto tag = headerValue(line, "etag")) answerVersion_ = std::move(*tag);
    if (auto modified = headerValue(line, "last-modified"); modified && answerVersion_.empty()) {
        answerVersion_ = std::move(*modified);
    }
}

// Runs inside curl_multi_perform on the main thread. A short count makes libcurl stop with CURLE_WRITE_ERROR.
std::size_t WebTransfer::receive(const char* data, std::size_t size) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        state_->contentLength = length;
    }
    if (!keep(data, size)) return 0;
    state_->bytesReceived += size;
    return size;
}

bool WebTransfer::keep(const char* data, std::size_t size) {
    // An error page is no part of the file being resumed.
    const bool errorPage = answerStatus_ != 0 && !isSuccessStatus(answerStatus_);
    if (resumable_ && !errorPage) {
        if (!answerBegun_ && !beginResumable()) return false;
        if (!fitsTheCap(size)) {
            resumable_->forgetAll();
            return false;
        }
        storeError_ = resumable_->write(data, size);
        state_->result.noSpace = resumable_->outOfSpace();
        return storeError_.empty();
    }
    if (file_) {
        if (!fitsTheCap(size)) return false;
        storeError_ = file_->write(data, size);
        state_->result.noSpace = file_->outOfSpace();
        return storeError_.empty();
    }
    if (resumable_ && body_.size() + size > kErrorBodyBytes) return true;
    if (maxBodyBytes_ > 0 && body_.size() + size > maxBodyBytes_) {
        storeError_ = "the answer is larger than the " + std::to_string(maxBodyBytes_) + " bytes allowed";
        return false;
    }
    try {
        body_.append(data, size);
    } catch (const std::bad_alloc&) {
        storeError_ = "the answer is too large to keep in memory";
        return false;
    }
    return true;
}

// A file is refused as soon as it is known to outgrow the cap: by the length its answer announces, else by what
// has come; a resumed file counts what it held before.
bool WebTransfer::fitsTheCap(std::size_t size) {
    if (maxBodyBytes_ == 0) return true;
    const std::uint64_t held = state_->resumedFrom;
    const std::uint64_t announced = state_->contentLength > 0 ? static_cast<std::uint64_t>(state_->contentLength) : 0;
    if (held + state_->bytesReceived + size <= maxBodyBytes_ && held + announced <= maxBodyBytes_) return true;
    storeError_ = "the answer is larger than the " + std::to_string(maxBodyBytes_) + " bytes allowed";
    return false;
}

// Before the first body byte: a 206 from exactly where the file ends continues it; any other success starts over.
bool WebTransfer::beginResumable() {
    answerBegun_ = true;
    const std::uint64_t offset = resumable_->resumeOffset();
    const bool continues = answerStatus_ == kPartialContent;
    if (continues && (offset == 0 || !contentRange_.starts_with("bytes " + std::to_string(offset) + "-"))) {
        storeError_ = "the server sent another part (" + contentRange_ + ") than the one asked for";
        resumable_->forgetAll();
        return false;
    }
    state_->resumedFrom = continues ? offset : 0;
    storeError_ = resumable_->begin(continues, answerVersion_);
    return storeError_.empty();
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
        // A range past the end: what the file holds is not a beginning of the file any more.
        if (resumable_ && status == kRangeNotSatisfiable) ResumableFile::forget(resumable_->path());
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
        case WebRequestKind::File: return startCommit();
        case WebRequestKind::CacheFile: {
            std::string error = file_->commit();
            if (!error.empty()) {
                state_->result.noSpace = file_->outOfSpace();
                return finish(WebOutcome::NetworkError, std::move(error));
            }
            state_->result.file = file_->finalPath();
            file_.reset();
            break;
        }
        case WebRequestKind::Resumable: {
            // An empty answer never wrote a byte: the file must still be what it says, and empty.
            if (!answerBegun_ && !beginResumable()) return finish(WebOutcome::NetworkError, storeError_);
            std::string error = resumable_->finish();
            if (!error.empty()) return finish(WebOutcome::NetworkError, std::move(error));
            state_->result.file = resumable_->path();
            resumable_.reset();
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

// The flush and the rename run on their own thread, which owns the file until it is saved or removed.
void WebTransfer::startCommit() {
    std::shared_ptr<PartialFile> file(std::move(file_));
    commit_ = std::async(std::launch::async, [file] {
        CommitOutcome outcome;
        outcome.error = file->commit();
        outcome.noSpace = file->outOfSpace();
        outcome.file = file->finalPath();
        return outcome;
    });
}

void WebTransfer::settleCommit() {
    CommitOutcome outcome = commit_.get();
    if (outcome.error.empty()) {
        state_->result.file = std::move(outcome.file);
        return finish(WebOutcome::Success, {});
    }
    state_->result.noSpace = outcome.noSpace;
    finish(WebOutcome::NetworkError, std::move(outcome.error));
}

bool WebTransfer::pollFinishing() {
    if (isDone()) return true;
    if (commit_.valid()) {
        if (commit_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        settleCommit();
        return true;
    }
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
    if (commit_.valid()) return settleCommit();
    decode_.reset();
    finish(WebOutcome::Cancelled, "the request was cancelled");
}

void WebTransfer::fail(std::string error) {
    if (isDone()) return;
    if (commit_.valid()) return settleCommit();
    decode_.reset();
    finish(WebOutcome::NetworkError, std::move(error));
}

void WebTransfer::finish(WebOutcome outcome, std::string error) {
    if (file_) file_->discard();
    file_.reset();
    // What a resumable download holds stays for the next request.
    resumable_.reset();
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
