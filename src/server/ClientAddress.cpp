#include "server/ClientAddress.h"

#include <algorithm>

namespace beatfall {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string ClientAddress::of(const std::string& peer, std::string_view forwardedFor) const {
    if (forwardedFor.empty() ||
        std::find(trustedProxies_.begin(), trustedProxies_.end(), peer) == trustedProxies_.end()) {
        return peer;
    }
    // nginx appends the address it saw ($proxy_add_x_forwarded_for): the last entry is the one it vouches for,
    // anything before it came from the client.
    const auto comma = forwardedFor.rfind(',');
    const std::string_view last =
        trimmed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
    return last.empty() ? peer : std::string(last);
}

}  // namespace beatfall
