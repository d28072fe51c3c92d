/*
 * Names outcomes for messages and shows a result's body as bytes without copying it, so the span
 * is valid only until the body changes or is destroyed.
 */
#include "engine/net/WebResult.h"

namespace beatfall {

const char* toString(WebOutcome outcome) {
    switch (outcome) {
        case WebOutcome::Pending: return "pending";
        case WebOutcome::Success: return "success";
        case WebOutcome::NetworkError: return "network error";
        case WebOutcome::HttpError: return "HTTP error";
        case WebOutcome::TimedOut: return "timed out";
        case WebOutcome::Cancelled: return "cancelled";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

std::span<const unsigned char> WebResult::bytes() const {
    return {reinterpret_cast<const unsigned char*>(body.data()), body.size()};
}

}  // namespace beatfall
