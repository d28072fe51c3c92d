/*
 * Answers questions about a request from the state it shares with the client. An empty handle
 * reads a fixed state that is already Cancelled, so callers need no null check; cancel() alone
 * reaches the client, and only while the request runs.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>

#include "engine/net/WebClient.h"

namespace beatfall {
namespace {

const WebRequestState& emptyState() {
    static const WebRequestState state{.result = {.outcome = WebOutcome::Cancelled, .error = "no request was made"}};
    return state;
}

}  // namespace

bool WebRequest::isDone() const { return result().outcome != WebOutcome::Pending; }

float WebRequest::progress() const {
    if (!state_) return 0;
    if (state_->result.outcome == WebOutcome::Success) return 1;
    if (state_->contentLength <= 0) return 0;
    // A resumed answer's length covers only the rest: with 600 bytes held and 200 of 400 received,
    // this gives 800 / 1000 = 0.8.
    const auto held = static_cast<double>(state_->resumedFrom);
    const double fraction = (held + static_cast<double>(state_->bytesReceived)) /
                            (held + static_cast<double>(state_->contentLength));
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

const WebResult& WebRequest::result() const { return state_ ? state_->result : emptyState().result; }

const std::string& WebRequest::url() const { return state_ ? state_->url : emptyState().url; }

void WebRequest::cancel() {
    if (state_ && state_->client != nullptr) state_->client->cancel(*state_);
}

}  // namespace beatfall
