#pragma once

#include "server/LevelSource.h"
#include "server/ReplayVerifier.h"

namespace beatfall {

// Judges a replay again with the play's own rules (ReplayJudge) against the level the catalogue serves.
class RulesReplayVerifier : public ReplayVerifier {
public:
    explicit RulesReplayVerifier(LevelSource& levels) : levels_(levels) {}
    std::int64_t verifiedScore(std::int64_t levelId, std::string_view replay) override;

private:
    LevelSource& levels_;
};

}  // namespace beatfall
