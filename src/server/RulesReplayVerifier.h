#pragma once

#include "play/rules/ErrorAllowance.h"
#include "server/LevelSource.h"
#include "server/ReplayVerifier.h"

namespace beatfall {

// Judges a replay again with the play's own rules (ReplayJudge) against the level the catalogue serves.
class RulesReplayVerifier : public ReplayVerifier {
public:
    // `amounts`: the error allowance of the configuration the catalogue serves the game.
    explicit RulesReplayVerifier(LevelSource& levels,
                                 const ErrorAllowance::Amounts& amounts = ErrorAllowance::Amounts::defaults())
        : levels_(levels), amounts_(amounts) {}
    std::int64_t verifiedScore(std::int64_t levelId, std::string_view replay) override;

private:
    LevelSource& levels_;
    ErrorAllowance::Amounts amounts_;
};

}  // namespace beatfall
