#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/ReplayVerifier.h"
#include "server/ScoreStore.h"
#include "server/ServiceAnswer.h"
#include "server/ServiceLimits.h"

namespace beatfall {

// The score API without its transport: each call is one request, answered in JSON (docs/SCORES_API.md). Every
// refusal is answered with its code and counted in the store.
class ScoreService {
public:
    ScoreService(ScoreStore& store, ReplayVerifier& verifier, ServiceLimits limits)
        : store_(store), verifier_(verifier), limits_(limits) {}

    // `address` is the submitter's, `minute` the current minute of the clock (the rate windows' name).
    ServiceAnswer submit(std::string_view body, const std::string& address, std::int64_t minute);
    ServiceAnswer top(std::string_view board, std::int64_t count);
    ServiceAnswer around(std::string_view board, std::string_view playerHex, std::int64_t count);
    ServiceAnswer bestReplay(std::int64_t levelId, std::string_view playerHex);
    ServiceAnswer refusals();
    // A body the transport refused before reading it whole.
    void countTooLarge();

    const ServiceLimits& limits() const { return limits_; }

private:
    ServiceAnswer accept(std::string_view body, const std::string& address, std::int64_t minute);
    ServiceAnswer board(std::string_view board, const std::vector<BoardEntry>& entries);
    void checkBoard(std::string_view board) const;

    ScoreStore& store_;
    ReplayVerifier& verifier_;
    ServiceLimits limits_;
};

}  // namespace beatfall
