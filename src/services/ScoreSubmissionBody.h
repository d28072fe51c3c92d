#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace beatfall {

// The JSON body of a submission to the score server, version 1 (docs/SCORES_API.md): what the game sends and the
// server reads. Keys and signatures travel as hexadecimal, the replay as base64.
class ScoreSubmissionBody {
public:
    static std::string make(std::string_view publicKey, std::string_view name, std::int64_t levelId,
                            std::string_view replay, std::string_view signature);
    static std::string base64(std::string_view bytes);
    // The bytes of standard padded base64 text; false when `text` is not that.
    static bool fromBase64(std::string_view text, std::string& bytes);
};

}  // namespace beatfall
