/*
 * Feeds bytes to libsodium's running SHA-256 state and turns the digest into text: construct, add
 * as often as needed, then finish once.
 */
#include "engine/storage/Sha256.h"

#include <array>
#include <stdexcept>

namespace beatfall {

Sha256::Sha256() {
    // A repeated sodium_init returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    crypto_hash_sha256_init(&state_);
}

void Sha256::add(std::string_view bytes) {
    crypto_hash_sha256_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string Sha256::finishHex() {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state_, digest.data());
    // One place more than the 64 digits, for the NUL that sodium_bin2hex writes.
    std::array<char, kHexDigits + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data(), kHexDigits);
}

std::string Sha256::hexOf(std::string_view bytes) {
    Sha256 hash;
    hash.add(bytes);
    return hash.finishHex();
}

}  // namespace beatfall
