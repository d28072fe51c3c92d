#include "services/LevelCipher.h"

#include <sodium.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/NativeModuleError.h"

namespace beatfall {
namespace {

static_assert(LevelCipher::kKeySize == crypto_secretbox_KEYBYTES);

constexpr std::size_t kNonceSize = crypto_secretbox_NONCEBYTES;
constexpr std::size_t kTagSize = crypto_secretbox_MACBYTES;
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

// sodium_init is safe to call from several threads, but once is all it needs.
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw NativeModuleError("level cipher: libsodium cannot start");
}

// Decodes `text` as padded standard base64; false unless every character of it was part of the encoding.
bool decodeWholeBase64(std::string_view text, std::vector<unsigned char>& bytes) {
    bytes.assign(text.size() / 4 * 3 + 3, 0);
    std::size_t length = 0;
    const char* end = nullptr;
    // No ignore set: a line break, space or any other stray character inside the text makes it unreadable.
    const int result =
        sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end, kBase64Variant);
    if (result != 0 || end != text.data() + text.size()) return false;
    bytes.resize(length);
    return true;
}

// Level files are written with a line break after the text (the old-cache move does so); only that one is allowed.
std::string_view withoutOneTrailingLineBreak(std::string_view text) {
    if (text.ends_with("\r\n")) {
        text.remove_suffix(2);
    } else if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

LevelCipher::LevelCipher(const Key& key) : key_(key) {}

LevelCipher::~LevelCipher() { sodium_memzero(key_.data(), key_.size()); }

LevelCipher::LevelCipher(LevelCipher&& other) noexcept : key_(other.key_) {
    sodium_memzero(other.key_.data(), other.key_.size());
}

LevelCipher LevelCipher::fromBase64Key(std::string_view keyBase64) {
    ensureSodium();
    if (keyBase64.empty()) throw CipherKeyError("level cipher: the setting \"levelCipherKey\" is missing or empty");
    std::vector<unsigned char> bytes;
    if (!decodeWholeBase64(keyBase64, bytes)) {
        throw CipherKeyError("level cipher: the setting \"levelCipherKey\" is not standard base64");
    }
    if (bytes.size() != kKeySize) {
        const std::size_t size = bytes.size();
        sodium_memzero(bytes.data(), bytes.size());
        throw CipherKeyError("level cipher: the setting \"levelCipherKey\" holds " + std::to_string(size) +
                             " bytes instead of " + std::to_string(kKeySize));
    }
    Key key;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    sodium_memzero(bytes.data(), bytes.size());
    LevelCipher cipher(key);
    sodium_memzero(key.data(), key.size());
    return cipher;
}

std::string LevelCipher::encrypt(std::string_view plainText) const {
    std::vector<unsigned char> sealed(kNonceSize + kTagSize + plainText.size());
    unsigned char* nonce = sealed.data();
    randombytes_buf(nonce, kNonceSize);
    static const unsigned char nothing = 0;  // an empty view may carry no pointer at all
    const auto* message = plainText.empty() ? &nothing : reinterpret_cast<const unsigned char*>(plainText.data());
    crypto_secretbox_easy(nonce + kNonceSize, message, plainText.size(), nonce, key_.data());
    std::string text(sodium_base64_encoded_len(sealed.size(), kBase64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), kBase64Variant);
    text.resize(text.size() - 1);  // the encoder's terminating zero
    return text;
}

std::string LevelCipher::decrypt(std::string_view cipherText) const {
    std::vector<unsigned char> sealed;
    if (!decodeWholeBase64(withoutOneTrailingLineBreak(cipherText), sealed)) {
        throw CipherError("level text is not one line of standard base64");
    }
    if (sealed.size() < kNonceSize + kTagSize) throw CipherError("level text is too short to be an enciphered level");
    const unsigned char* nonce = sealed.data();
    const std::size_t boxSize = sealed.size() - kNonceSize;
    std::string plainText(boxSize - kTagSize, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plainText.data()), nonce + kNonceSize, boxSize,
                                   nonce, key_.data()) != 0) {
        throw CipherError("level text was altered or enciphered with another key");
    }
    return plainText;
}

}  // namespace beatfall
