#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace beatfall {

// Whose request it is, for the per-address rate: the peer's address, or the address our nginx put last on
// X-Forwarded-For when the peer is one of our nginx servers. A header from anyone else is ignored: it is theirs
// to write.
class ClientAddress {
public:
    explicit ClientAddress(std::vector<std::string> trustedProxies) : trustedProxies_(std::move(trustedProxies)) {}
    std::string of(const std::string& peer, std::string_view forwardedFor) const;

private:
    std::vector<std::string> trustedProxies_;
};

}  // namespace beatfall
