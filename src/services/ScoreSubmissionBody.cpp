/*
 * Packs a submission into JSON and converts bytes to and from base64. Raw bytes become text first
 * because dump throws on strings that are not UTF-8; the name goes in unchanged and must already
 * be UTF-8.
 */
#include "services/ScoreSubmissionBody.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "services/HexText.h"

namespace beatfall {

std::string ScoreSubmissionBody::make(std::string_view publicKey, std::string_view name, std::int64_t levelId,
                                      std::string_view replay, std::string_view signature) {
    return nlohmann::json{
        {"version", 1},       {"key", HexText::encode(publicKey)}, {"name", name},
        {"levelId", levelId}, {"replay", base64(replay)},          {"signature", HexText::encode(signature)}}
        .dump();
}

std::string ScoreSubmissionBody::base64(std::string_view bytes) {
    // The length counts a terminating zero: 4 bytes need 8 characters, so 9 are reserved.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

bool ScoreSubmissionBody::fromBase64(std::string_view text, std::string& bytes) {
    // Four characters give at most three bytes, and the extra 3 cover the rounding down.
    bytes.assign(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at a foreign character without failing, so "AAAA!" is
    // caught only by comparing end.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return false;
    }
    bytes.resize(length);
    return true;
}

}  // namespace beatfall
