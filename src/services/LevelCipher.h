#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace beatfall {

// The cipher of level files: libsodium secretbox (XSalsa20-Poly1305) under a 32-byte key with a fresh random
// nonce per text. The enciphered form is standard padded base64 of nonce || ciphertext, one line without a line
// break, so it survives being written and read back as a text file. The key is wiped when the cipher dies.
class LevelCipher {
public:
    static constexpr std::size_t kKeySize = 32;

    // Throws CipherKeyError when the text is empty, not base64, or does not hold exactly 32 bytes.
    static LevelCipher fromBase64Key(std::string_view keyBase64);

    ~LevelCipher();
    LevelCipher(LevelCipher&& other) noexcept;
    LevelCipher(const LevelCipher&) = delete;
    LevelCipher& operator=(const LevelCipher&) = delete;
    LevelCipher& operator=(LevelCipher&&) = delete;

    std::string encrypt(std::string_view plainText) const;
    // Accepts the text of `encrypt` with at most one trailing line break ("\n" or "\r\n"); anything else that is
    // not exactly such a text throws CipherError.
    std::string decrypt(std::string_view cipherText) const;

private:
    using Key = std::array<unsigned char, kKeySize>;
    explicit LevelCipher(const Key& key);

    Key key_{};
};

}  // namespace beatfall
