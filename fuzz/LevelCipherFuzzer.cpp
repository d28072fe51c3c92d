// Enciphered level files sit in the cache folder, where anything may replace them. The first byte picks the case:
// even, the rest is such a file and deciphering it gives the level or a CipherError, never a part of one; odd, the
// rest is a level text, which must come back whole from its enciphered form and be refused once that is damaged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "services/AndroidCaller.h"
#include "services/LevelCipher.h"
#include "services/NativeModuleError.h"

using beatfall::AndroidCaller;
using beatfall::CipherError;
using beatfall::CipherKeyError;
using beatfall::LevelCipher;
namespace fuzz = beatfall::fuzz;

namespace {

// Bytes 0..31: any fixed key will do, the fuzzer cannot know it.
constexpr std::string_view kKeyBase64 = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

bool refused(const LevelCipher& cipher, std::string_view text) {
    try {
        cipher.decrypt(text);
    } catch (const CipherKeyError&) {
        fuzz::fail("a valid key was reported as malformed");
    } catch (const CipherError&) {
        return true;
    }
    return false;
}

void decipherStoredFile(std::string_view text) {
    try {
        AndroidCaller::decrypt(text);
    } catch (const CipherKeyError&) {
        fuzz::fail("a valid key was reported as malformed");
    } catch (const CipherError&) {
    }
}

void roundTrip(std::string_view plain) {
    const LevelCipher cipher = LevelCipher::fromBase64Key(kKeyBase64);
    const std::string sealed = cipher.encrypt(plain);
    fuzz::check(sealed.find_first_of("\r\n") == std::string::npos, "the enciphered form is one line");
    fuzz::check(cipher.decrypt(sealed) == plain, "a level comes back whole");
    fuzz::check(cipher.decrypt(sealed + "\n") == plain, "one trailing line break is allowed");
    fuzz::check(cipher.decrypt(sealed + "\r\n") == plain, "one trailing CR LF is allowed");
    fuzz::check(refused(cipher, sealed + "\n\n"), "a second line break is refused");
    fuzz::check(refused(cipher, sealed.substr(0, sealed.size() - 4)), "a text cut short is refused");
    // Where the damage falls depends on the level text, so the fuzzer steers it over the whole form.
    const std::size_t where = plain.empty() ? 0 : static_cast<unsigned char>(plain.front()) % sealed.size();
    std::string damaged = sealed;
    damaged[where] = damaged[where] == 'A' ? 'B' : 'A';
    fuzz::check(refused(cipher, damaged), "a changed character is refused");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AndroidCaller::setContext({.dataDir = {}, .cipherKeyBase64 = std::string(kKeyBase64)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest = fuzz::textOf(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        decipherStoredFile(rest);
    } else {
        roundTrip(rest);
    }
    return 0;
}
