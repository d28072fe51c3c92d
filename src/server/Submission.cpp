#include "server/Submission.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "server/HexText.h"
#include "server/PlayerSignature.h"
#include "server/Refusal.h"

namespace beatfall {
namespace {

[[noreturn]] void badRequest(const std::string& why) { throw Refusal(400, "bad-request", why); }

std::string rawField(const nlohmann::json& body, const char* field, std::size_t size) {
    const auto it = body.find(field);
    if (it == body.end() || !it->is_string()) badRequest(std::string("the submission has no \"") + field + "\" text");
    std::optional<std::string> bytes = HexText::decode(it->get<std::string>());
    if (!bytes || bytes->size() != size) {
        badRequest(std::string("\"") + field + "\" is not " + std::to_string(size) + " bytes in hexadecimal");
    }
    return *bytes;
}

std::string base64Decoded(const std::string& text) {
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        badRequest("\"replay\" is not base64");
    }
    bytes.resize(length);
    return bytes;
}

std::string base64Of(const std::string& bytes) {
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

}  // namespace

Submission Submission::parse(std::string_view text) {
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object()) badRequest("the submission is not a JSON object");
    if (body.value("version", 0) != 1) badRequest("the submission is not of version 1");
    Submission submission;
    submission.publicKey = rawField(body, "key", PlayerSignature::kPublicKeySize);
    submission.signature = rawField(body, "signature", PlayerSignature::kSignatureSize);
    const auto level = body.find("levelId");
    if (level == body.end() || !level->is_number_integer()) badRequest("the submission names no \"levelId\"");
    submission.levelId = level->get<std::int64_t>();
    const auto name = body.find("name");
    if (name != body.end()) {
        if (!name->is_string()) badRequest("\"name\" is not text");
        submission.name = name->get<std::string>();
        if (submission.name.size() > kLongestName) badRequest("\"name\" is longer than 32 bytes");
    }
    const auto replay = body.find("replay");
    if (replay == body.end() || !replay->is_string()) badRequest("the submission carries no \"replay\"");
    submission.replay = base64Decoded(replay->get<std::string>());
    return submission;
}

std::string Submission::toJson() const {
    return nlohmann::json{{"version", 1},
                          {"key", HexText::encode(publicKey)},
                          {"name", name},
                          {"levelId", levelId},
                          {"replay", base64Of(replay)},
                          {"signature", HexText::encode(signature)}}
        .dump();
}

bool Submission::signatureHolds() const {
    return PlayerSignature::verify(publicKey, PlayerSignature::message(levelId, name, PlayerSignature::digestHex(replay)),
                                   signature);
}

}  // namespace beatfall
