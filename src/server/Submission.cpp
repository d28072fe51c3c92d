/*
 * Turns a submission's JSON text into raw fields, throwing at the first check that fails, and
 * hands such fields on to be written as JSON. Parsing checks form alone. The signature is compared
 * with the content only in signatureHolds(), so a caller must ask for that before relying on the
 * key a parsed submission names.
 */
#include "server/Submission.h"

#include <nlohmann/json.hpp>

#include "server/Refusal.h"
#include "services/HexText.h"
#include "services/PlayerSignature.h"
#include "services/ScoreSubmissionBody.h"

namespace beatfall {
namespace {

// Because this never returns, callers can test a field and dereference it on the next line without
// an else branch.
[[noreturn]] void badRequest(const std::string& why) { throw Refusal(400, "bad-request", why); }

std::string rawField(const nlohmann::json& body, const char* field, std::size_t size) {
    const auto it = body.find(field);
    if (it == body.end() || !it->is_string()) badRequest(std::string("the submission has no \"") + field + "\" text");
    std::optional<std::string> bytes = HexText::decode(it->get<std::string>());
    // The size is compared after decoding, so 32 bytes take exactly 64 digits.
    if (!bytes || bytes->size() != size) {
        badRequest(std::string("\"") + field + "\" is not " + std::to_string(size) + " bytes in hexadecimal");
    }
    return *bytes;
}

}  // namespace

Submission Submission::parse(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and
    // meets the same refusal.
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object()) badRequest("the submission is not a JSON object");
    // Read as a whole number first: a version written as 1e50 must be refused, not converted.
    const auto version = body.find("version");
    if (version == body.end() || !version->is_number_integer() || version->get<std::int64_t>() != 1) {
        badRequest("the submission is not of version 1");
    }
    Submission submission;
    submission.publicKey = rawField(body, "key", PlayerSignature::kPublicKeySize);
    submission.signature = rawField(body, "signature", PlayerSignature::kSignatureSize);
    const auto level = body.find("levelId");
    if (level == body.end() || !level->is_number_integer()) badRequest("the submission names no \"levelId\"");
    submission.levelId = level->get<std::int64_t>();
    // The name may be absent and then stays empty, but a null is refused. The limit counts bytes:
    // 16 two-byte letters fit, 17 do not.
    const auto name = body.find("name");
    if (name != body.end()) {
        if (!name->is_string()) badRequest("\"name\" is not text");
        submission.name = name->get<std::string>();
        if (submission.name.size() > kLongestName) badRequest("\"name\" is longer than 32 bytes");
    }
    const auto replay = body.find("replay");
    if (replay == body.end() || !replay->is_string()) badRequest("the submission carries no \"replay\"");
    if (!ScoreSubmissionBody::fromBase64(replay->get<std::string>(), submission.replay)) {
        badRequest("\"replay\" is not base64");
    }
    return submission;
}

std::string Submission::toJson() const {
    return ScoreSubmissionBody::make(publicKey, name, levelId, replay, signature);
}

bool Submission::signatureHolds() const {
    // The message is rebuilt from the fields held here, so a song, name or replay changed after
    // signing fails the check.
    return PlayerSignature::verify(
        publicKey, PlayerSignature::message(levelId, name, PlayerSignature::digestHex(replay)), signature);
}

}  // namespace beatfall
