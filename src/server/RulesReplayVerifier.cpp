#include "server/RulesReplayVerifier.h"

#include <span>

#include "level/rules/LevelFormatError.h"
#include "level/rules/MusicItem.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayJudge.h"
#include "play/rules/ReplayRefusal.h"
#include "server/Refusal.h"

namespace beatfall {

std::int64_t RulesReplayVerifier::verifiedScore(std::int64_t levelId, std::string_view replay) {
    const std::optional<std::string> json = levels_.levelJson(levelId);
    if (!json) throw Refusal(404, "unknown-level", "the catalogue has no level " + std::to_string(levelId));
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(replay.data()), replay.size());
    try {
        // The game hashes the level in its own written form, whatever spacing the catalogue's file has.
        const std::string levelText = MusicItem::fromJson(*json).toJson();
        if (ReplayFile::read(bytes).levelId != levelId) {
            throw Refusal(422, "other-level", "the replay is of another song than the one it is submitted for");
        }
        const PlayOutcome outcome = ReplayJudge::judge(levelText, bytes, amounts_);
        // A play that judged nothing (no step played) is no finished play either, whatever else it reports.
        if (outcome.failed || outcome.stepsPlayed < 1)
            throw Refusal(422, "not-finished", "the replay does not judge to a finished play");
        return outcome.score;
    } catch (const ReplayRefusal& refusal) {
        const bool otherLevel = refusal.reason() == ReplayRefusal::Reason::OtherLevel;
        throw Refusal(422, otherLevel ? "other-level" : "bad-replay", refusal.what());
    } catch (const LevelFormatError& error) {
        throw Refusal(502, "bad-level", std::string("the catalogue's level does not read: ") + error.what());
    }
}

}  // namespace beatfall
