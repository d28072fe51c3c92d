#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace beatfall {

// One signed submission of a play, as its JSON body reads (docs/SCORES_API.md): the player's public key, the name
// they chose, the song, the replay file and the signature of PlayerSignature::message.
struct Submission {
    static constexpr std::size_t kLongestName = 32;  // bytes of UTF-8

    std::string publicKey;  // raw bytes
    std::string name;
    std::int64_t levelId = 0;
    std::string replay;     // raw bytes
    std::string signature;  // raw bytes

    // Throws Refusal (400, "bad-request") saying which field is missing or malformed.
    static Submission parse(std::string_view body);
    // The JSON body of a submission: what the game's client sends.
    std::string toJson() const;
    bool signatureHolds() const;
};

}  // namespace beatfall
