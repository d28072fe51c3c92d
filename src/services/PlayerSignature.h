#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace beatfall {

// What a player signs when they submit a play, and the check of it (Ed25519, libsodium). The message binds the
// song, the name and the replay's SHA-256, so none of them can be swapped under another player's signature.
class PlayerSignature {
public:
    static constexpr std::size_t kPublicKeySize = 32;
    static constexpr std::size_t kSignatureSize = 64;

    static std::string message(std::int64_t levelId, std::string_view name, std::string_view replayDigestHex);
    // True when `signature` (raw bytes) is the owner of `publicKey` (raw bytes) signing `message`.
    static bool verify(std::string_view publicKey, std::string_view message, std::string_view signature);
    // The lower-case hexadecimal SHA-256 of `bytes`.
    static std::string digestHex(std::string_view bytes);
};

}  // namespace beatfall
