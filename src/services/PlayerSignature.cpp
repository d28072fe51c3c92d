/*
 * Builds the text a player signs, hashes the replay named in it and checks signatures over it. The
 * digest goes into message and its result into verify, so both sides must build the same bytes.
 */
#include "services/PlayerSignature.h"

#include <sodium.h>

#include "services/HexText.h"

namespace beatfall {

std::string PlayerSignature::message(std::int64_t levelId, std::string_view name, std::string_view replayDigestHex) {
    // Level 7, name X and digest ab give four lines: the version tag, 7, X and ab.
    return "beatfall-scores/1\n" + std::to_string(levelId) + "\n" + std::string(name) + "\n" +
           std::string(replayDigestHex);
}

bool PlayerSignature::verify(std::string_view publicKey, std::string_view message, std::string_view signature) {
    // libsodium reads fixed lengths through bare pointers, so a shorter view would be read past
    // its end.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                       reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
}

std::string PlayerSignature::digestHex(std::string_view bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return HexText::encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

}  // namespace beatfall
