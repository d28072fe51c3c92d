#pragma once

#include <sodium.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace beatfall {

// SHA-256 over bytes given in pieces (libsodium), so a large file can be hashed a slice at a time.
class Sha256 {
public:
    static constexpr std::size_t kHexDigits = 2 * crypto_hash_sha256_BYTES;

    Sha256();

    void add(std::string_view bytes);
    // The digest of everything added, as lower-case hexadecimal. The hash is finished: add nothing after it.
    std::string finishHex();

    static std::string hexOf(std::string_view bytes);

private:
    crypto_hash_sha256_state state_{};
};

}  // namespace beatfall
