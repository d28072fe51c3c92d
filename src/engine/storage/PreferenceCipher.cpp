/*
 * Turns preference names into lookup hashes, and values into sealed blobs and back. The
 * constructor derives both keys, and the const methods only read them. seal, open and openNamed
 * differ just in the bytes they pass as associated data; sealWith and openWith do the work and
 * share one layout, so a change to one needs the same change in the other.
 */
#include "engine/storage/PreferenceCipher.h"

#include <sodium.h>

#include <cstdint>

#include "engine/storage/PreferenceStoreError.h"

namespace beatfall {
namespace {

// Separate keys for separate purposes: a hash of a name can never help to open a value.
constexpr char kDerivationContext[crypto_kdf_CONTEXTBYTES + 1] = "bfprefs1";
// The ids and the context feed the derivation, so changing them gives other keys: stored rows
// would no longer be found and stored values no longer open.
constexpr std::uint64_t kNameKeyId = 1;
constexpr std::uint64_t kValueKeyId = 2;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// The header writes these sizes as a plain 32, so a mismatch with libsodium stops the build here.
static_assert(crypto_kdf_KEYBYTES == 32);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);
static_assert(crypto_generichash_KEYBYTES_MAX >= 32);

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

PreferenceCipher::PreferenceCipher(std::span<const unsigned char, 32> deviceKey) {
    if (sodium_init() < 0) throw PreferenceStoreError("libsodium cannot start");
    crypto_kdf_derive_from_key(nameKey_.data(), nameKey_.size(), kNameKeyId, kDerivationContext, deviceKey.data());
    crypto_kdf_derive_from_key(valueKey_.data(), valueKey_.size(), kValueKeyId, kDerivationContext, deviceKey.data());
}

// sodium_memzero, because a compiler may drop a plain memset of memory that is about to die.
PreferenceCipher::~PreferenceCipher() {
    sodium_memzero(nameKey_.data(), nameKey_.size());
    sodium_memzero(valueKey_.data(), valueKey_.size());
}

// Keyed but without randomness: under one device key a name gives the same hash each time, which
// lets the hash find its row again.
PreferenceCipher::KeyHash PreferenceCipher::keyHash(std::string_view name) const {
    KeyHash hash;
    crypto_generichash(hash.data(), hash.size(), bytesOf(name), name.size(), nameKey_.data(), nameKey_.size());
    return hash;
}

std::vector<unsigned char> PreferenceCipher::seal(const KeyHash& row, std::span<const unsigned char> plain) const {
    return sealWith(row, plain);
}

std::optional<std::vector<unsigned char>> PreferenceCipher::open(std::span<const unsigned char> row,
                                                                 std::span<const unsigned char> sealed) const {
    return openWith(row, sealed);
}

std::optional<std::vector<unsigned char>> PreferenceCipher::openNamed(std::string_view name,
                                                                      std::span<const unsigned char> sealed) const {
    return openWith({bytesOf(name), name.size()}, sealed);
}

std::vector<unsigned char> PreferenceCipher::sealWith(std::span<const unsigned char> associated,
                                                      std::span<const unsigned char> plain) const {
    // A 5-byte value takes 24 + 5 + 16 = 45 bytes.
    std::vector<unsigned char> sealed(kNonceSize + plain.size() + kTagSize);
    unsigned char* nonce = sealed.data();
    // A nonce must not repeat under one key; 24 random bytes make that negligibly likely without
    // keeping a counter.
    randombytes_buf(nonce, kNonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + kNonceSize, &sealedSize, plain.data(), plain.size(),
                                               associated.data(), associated.size(), nullptr, nonce, valueKey_.data());
    sealed.resize(kNonceSize + sealedSize);
    return sealed;
}

std::optional<std::vector<unsigned char>> PreferenceCipher::openWith(std::span<const unsigned char> associated,
                                                                     std::span<const unsigned char> sealed) const {
    // Shorter input cannot hold a nonce and a tag, and cipherSize - kTagSize below would wrap
    // around. Exactly 40 bytes passes: that is a sealed empty value.
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    const unsigned char* nonce = sealed.data();
    const unsigned char* cipherText = sealed.data() + kNonceSize;
    const std::size_t cipherSize = sealed.size() - kNonceSize;
    std::vector<unsigned char> plain(cipherSize - kTagSize);
    unsigned long long plainSize = 0;
    const int opened =
        crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plainSize, nullptr, cipherText, cipherSize,
                                                   associated.data(), associated.size(), nonce, valueKey_.data());
    if (opened != 0) return std::nullopt;
    plain.resize(plainSize);
    return plain;
}

}  // namespace beatfall
