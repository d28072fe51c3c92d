#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "level/rules/MusicItem.h"
#include "play/rules/ErrorAllowance.h"
#include "play/rules/PlayOutcome.h"
#include "play/rules/Replay.h"

namespace beatfall {

// Judges a replay again on the play's rules alone: no scene, no views, no audio. What a score server or the
// `beatfall replay` command calls.
class ReplayJudge {
public:
    // The level's deciphered JSON and the replay file's bytes: the play's outcome. Throws ReplayRefusal with the
    // reason when the replay does not read, names another level (its hash differs) or cannot be a play of it.
    // The error allowance grows by `amounts`: the configuration the game plays under (ConfigData's), never read
    // from a store here, so that judging logs nothing; without them, a configuration's defaults.
    static PlayOutcome judge(std::string_view levelJson, std::span<const std::uint8_t> replayFile,
                             const ErrorAllowance::Amounts& amounts = ErrorAllowance::Amounts::defaults());
    // The same over a level and a replay already read (the level's hash is not checked).
    static PlayOutcome judge(const MusicItem& level, const Replay& replay,
                             const ErrorAllowance::Amounts& amounts = ErrorAllowance::Amounts::defaults());

    // A level read and hashed once, for judging many replays of it (a score server judges many plays of one
    // song). Throws ReplayRefusal (OtherLevel) when the level does not read.
    explicit ReplayJudge(std::string_view levelJson,
                         const ErrorAllowance::Amounts& amounts = ErrorAllowance::Amounts::defaults());
    // As judge(levelJson, replayFile, amounts) with this judge's level and amounts.
    PlayOutcome judgeFile(std::span<const std::uint8_t> replayFile) const;

private:
    MusicItem level_;
    Replay::LevelHash levelHash_{};
    ErrorAllowance::Amounts amounts_;
};

}  // namespace beatfall
