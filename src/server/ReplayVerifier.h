#pragma once

#include <cstdint>
#include <string_view>

namespace beatfall {

// What the server counts of a submitted replay: the score the rules give it, never the one the client claims.
class ReplayVerifier {
public:
    virtual ~ReplayVerifier() = default;
    // The verified score of a finished play of the level; throws Refusal when the level is unknown, the replay is
    // damaged or of another level, or the play did not finish.
    virtual std::int64_t verifiedScore(std::int64_t levelId, std::string_view replay) = 0;
};

}  // namespace beatfall
