/*
 * Turns a stored 32-byte seed into an Ed25519 key pair and signs messages with it. Callers get
 * keys through loadOrCreate, which starts libsodium before any other use of it, reads or makes the
 * seed and passes it to the private constructor. Copying is deleted and a move wipes its source,
 * so one object at a time holds the secret key.
 */
#include "services/PlayerKeys.h"

#include <sodium.h>

#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "services/HexText.h"

namespace beatfall {

PlayerKeys PlayerKeys::loadOrCreate(PreferenceStore& store) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    std::array<unsigned char, 32> seed{};
    const std::string stored = store.getString(kStoreKey, "");
    const auto bytes = HexText::decode(stored);
    // The text must decode to exactly 32 bytes, which is 64 hexadecimal digits; anything else
    // leads to a new seed.
    if (bytes && bytes->size() == seed.size()) {
        std::copy(bytes->begin(), bytes->end(), seed.begin());
    } else {
        if (!stored.empty()) Log::warning("the stored player key is damaged: a new one is made");
        randombytes_buf(seed.data(), seed.size());
        store.setString(kStoreKey, HexText::encode({reinterpret_cast<const char*>(seed.data()), seed.size()}));
    }
    PlayerKeys keys(seed);
    sodium_memzero(seed.data(), seed.size());
    return keys;
}

PlayerKeys::PlayerKeys(const std::array<unsigned char, 32>& seed) {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_seed_keypair(publicKey, secretKey_.data(), seed.data());
    publicKey_.assign(reinterpret_cast<const char*>(publicKey), sizeof publicKey);
}

PlayerKeys::~PlayerKeys() { sodium_memzero(secretKey_.data(), secretKey_.size()); }

PlayerKeys::PlayerKeys(PlayerKeys&& other) noexcept
    : publicKey_(std::move(other.publicKey_)), secretKey_(other.secretKey_) {
    // Moving a std::array only copies it, so the source has to be wiped by hand.
    sodium_memzero(other.secretKey_.data(), other.secretKey_.size());
}

std::string PlayerKeys::publicKeyHex() const { return HexText::encode(publicKey_); }

std::string PlayerKeys::sign(std::string_view message) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         secretKey_.data());
    return {reinterpret_cast<const char*>(signature), sizeof signature};
}

}  // namespace beatfall
