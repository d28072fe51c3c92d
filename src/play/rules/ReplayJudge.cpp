/*
 * Plays a replay again and returns its outcome. Whether the level comes as text or is kept in the
 * judge, the replay file is read and its level hash compared before control passes to the overload
 * on parsed data, which refuses what cannot be judged and runs RulesPlay.
 */
#include "play/rules/ReplayJudge.h"

#include "game/MusicItemWrapper.h"
#include "level/rules/LevelFormatError.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayRefusal.h"
#include "play/rules/RulesPlay.h"

namespace beatfall {

namespace {

void refuseOtherLevel(const Replay::LevelHash& levelHash, const Replay& replay) {
    if (levelHash != replay.levelHash) {
        throw ReplayRefusal(ReplayRefusal::Reason::OtherLevel,
                            "the replay is of another level, or of another version of this level (its hash differs)");
    }
}

// Turns a level format error into a ReplayRefusal, so callers handle both kinds of bad input in
// one way; other exceptions pass through.
MusicItem levelOf(std::string_view levelJson) {
    try {
        return MusicItem::fromJson(levelJson);
    } catch (const LevelFormatError& error) {
        throw ReplayRefusal(ReplayRefusal::Reason::OtherLevel, std::string("the level does not read: ") + error.what());
    }
}

}  // namespace

PlayOutcome ReplayJudge::judge(std::string_view levelJson, std::span<const std::uint8_t> replayFile,
                               const ErrorAllowance::Amounts& amounts) {
    // The replay first: a file that is no replay is told as such whatever level it is judged on.
    const Replay replay = ReplayFile::read(replayFile);
    // The hash is compared before the level is parsed, so a wrong level costs no parsing.
    refuseOtherLevel(ReplayFile::hashOfLevel(levelJson), replay);
    return judge(levelOf(levelJson), replay, amounts);
}

ReplayJudge::ReplayJudge(std::string_view levelJson, const ErrorAllowance::Amounts& amounts)
    : level_(levelOf(levelJson)), levelHash_(ReplayFile::hashOfLevel(levelJson)), amounts_(amounts) {}

PlayOutcome ReplayJudge::judgeFile(std::span<const std::uint8_t> replayFile) const {
    const Replay replay = ReplayFile::read(replayFile);
    refuseOtherLevel(levelHash_, replay);
    return judge(level_, replay, amounts_);
}

PlayOutcome ReplayJudge::judge(const MusicItem& level, const Replay& replay, const ErrorAllowance::Amounts& amounts) {
    // The tutorial stops its song for its hints until the player answers them: its replays are kept, not judged.
    if (replay.levelId == MusicItemWrapper::kTutorialId) {
        throw ReplayRefusal(ReplayRefusal::Reason::NotJudged, "the tutorial's replays are not judged again");
    }
    // A replay without events, or a level whose endTime is not above 0, may go without an audio
    // length; ReplayFile::read lets a length of 0 through, so it is tested here.
    if (level.endTime > 0 && !replay.events.empty() && replay.audioMicros <= 0) {
        throw ReplayRefusal(ReplayRefusal::Reason::BadField, "the replay names no audio length");
    }
    RulesPlay play(level, replay, amounts);
    return play.run();
}

}  // namespace beatfall
