#include "play/rules/ReplayJudge.h"

#include "game/MusicItemWrapper.h"
#include "level/rules/LevelFormatError.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayRefusal.h"
#include "play/rules/RulesPlay.h"

namespace beatfall {

PlayOutcome ReplayJudge::judge(std::string_view levelJson, std::span<const std::uint8_t> replayFile,
                               const ErrorAllowance::Amounts& amounts) {
    const Replay replay = ReplayFile::read(replayFile);
    if (ReplayFile::hashOfLevel(levelJson) != replay.levelHash) {
        throw ReplayRefusal(ReplayRefusal::Reason::OtherLevel,
                            "the replay is of another level, or of another version of this level (its hash differs)");
    }
    MusicItem level;
    try {
        level = MusicItem::fromJson(levelJson);
    } catch (const LevelFormatError& error) {
        throw ReplayRefusal(ReplayRefusal::Reason::OtherLevel, std::string("the level does not read: ") + error.what());
    }
    return judge(level, replay, amounts);
}

PlayOutcome ReplayJudge::judge(const MusicItem& level, const Replay& replay, const ErrorAllowance::Amounts& amounts) {
    // The tutorial stops its song for its hints until the player answers them: its replays are kept, not judged.
    if (replay.levelId == MusicItemWrapper::kTutorialId) {
        throw ReplayRefusal(ReplayRefusal::Reason::NotJudged, "the tutorial's replays are not judged again");
    }
    if (level.endTime > 0 && !replay.events.empty() && replay.audioMicros <= 0) {
        throw ReplayRefusal(ReplayRefusal::Reason::BadField, "the replay names no audio length");
    }
    RulesPlay play(level, replay, amounts);
    return play.run();
}

}  // namespace beatfall
