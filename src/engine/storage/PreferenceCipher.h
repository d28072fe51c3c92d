#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace beatfall {

// The cryptography of the preference store. From the device key it derives two keys: one hashes key names, so the
// database never shows which preferences exist, and one seals values (XChaCha20-Poly1305 with a random nonce per
// value). A value is sealed with its row's key hash as associated data, so a sealed value copied into another key's
// row does not open, and a row can be checked against the key without knowing its name. (Values stored before
// that were sealed with the name itself; they open through `openNamed`.)
class PreferenceCipher {
public:
    static constexpr std::size_t kKeyHashSize = 32;
    using KeyHash = std::array<unsigned char, kKeyHashSize>;

    explicit PreferenceCipher(std::span<const unsigned char, 32> deviceKey);
    ~PreferenceCipher();
    PreferenceCipher(const PreferenceCipher&) = delete;
    PreferenceCipher& operator=(const PreferenceCipher&) = delete;

    KeyHash keyHash(std::string_view name) const;
    // Nonce followed by the ciphertext and its tag.
    std::vector<unsigned char> seal(const KeyHash& row, std::span<const unsigned char> plain) const;
    // The plain bytes, or nothing when `sealed` was altered, belongs to another row or was sealed with another key.
    std::optional<std::vector<unsigned char>> open(std::span<const unsigned char> row,
                                                   std::span<const unsigned char> sealed) const;
    // The same for a value sealed by name, as values were before rows were bound to their key hash.
    std::optional<std::vector<unsigned char>> openNamed(std::string_view name,
                                                        std::span<const unsigned char> sealed) const;

private:
    std::vector<unsigned char> sealWith(std::span<const unsigned char> associated,
                                        std::span<const unsigned char> plain) const;
    std::optional<std::vector<unsigned char>> openWith(std::span<const unsigned char> associated,
                                                       std::span<const unsigned char> sealed) const;

    std::array<unsigned char, 32> nameKey_{};
    std::array<unsigned char, 32> valueKey_{};
};

}  // namespace beatfall
