#pragma once

#include <array>
#include <string>
#include <string_view>

namespace beatfall {

class PreferenceStore;

// The player's identity on the score server: an Ed25519 key pair made at first launch. Its 32-byte seed is kept in
// the (sealed) preference store and travels with `save export`; there is no password. The seed is wiped when the
// keys die.
class PlayerKeys {
public:
    static constexpr const char* kStoreKey = "PREF_PLAYER_KEY";  // the seed, hexadecimal

    // The store's keys, or new ones written to the store when it holds none (or a damaged seed, logged).
    static PlayerKeys loadOrCreate(PreferenceStore& store);
    ~PlayerKeys();
    PlayerKeys(PlayerKeys&& other) noexcept;
    PlayerKeys(const PlayerKeys&) = delete;
    PlayerKeys& operator=(const PlayerKeys&) = delete;
    PlayerKeys& operator=(PlayerKeys&&) = delete;

    const std::string& publicKey() const { return publicKey_; }  // raw bytes
    std::string publicKeyHex() const;
    // What shows on a board for a player without a name: the key's first 8 hexadecimal digits.
    static std::string fingerprint(std::string_view publicKeyHex) { return std::string(publicKeyHex.substr(0, 8)); }
    // The detached signature (raw bytes) of `message`.
    std::string sign(std::string_view message) const;

private:
    explicit PlayerKeys(const std::array<unsigned char, 32>& seed);

    std::string publicKey_;
    std::array<unsigned char, 64> secretKey_{};
};

}  // namespace beatfall
