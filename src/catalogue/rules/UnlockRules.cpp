/*
 * Decides what stands between the player and a song, from the entry's own requirements, the stored
 * records looked up by its id and the totals the caller passes in. accessState() is a chain of
 * early returns, so the order of its tests is the priority of the locks, and the first unmet one
 * hides the rest.
 */
#include "catalogue/rules/UnlockRules.h"

#include "economy/rules/DBUtils.h"
#include "economy/rules/SongUnlocks.h"

namespace beatfall {
namespace {

// A threshold of 0 asks for nothing. Holding exactly the needed count is enough: 5 needed and 5
// held is open.
bool below(std::int32_t needed, std::int32_t held) { return needed != 0 && held < needed; }

// A price of 0 or less asks for nothing: a server's negative price is no lock.
bool hasCoinPrice(const MusicItemWrapper& entry) { return entry.coinPrice > 0; }

// Any progress other than the two markers counts as running, so a stopped chain must be set back
// to idle first, as MusicRowState::withDownload() does.
bool isDownloading(const MusicItemWrapper& entry) {
    const float progress = entry.getDownloadProgress();
    return progress != MusicItemWrapper::kProgressIdle && progress != MusicItemWrapper::kProgressFinished;
}

}  // namespace

void UnlockRules::setUnlocked(const MusicItemWrapper& entry) { SongUnlocks::setUnlocked(entry.id); }

bool UnlockRules::isUnlocked(const MusicItemWrapper& entry) { return SongUnlocks::isUnlocked(entry.id); }

bool UnlockRules::isMeduimAvailable(const MusicItemWrapper& entry) { return DBUtils::getStarsCount(entry.id) > 2; }

bool UnlockRules::isHardAvailable(const MusicItemWrapper& entry) { return DBUtils::getCupCount(entry.id) > 0; }

bool UnlockRules::isFree(const MusicItemWrapper& entry) {
    return !entry.isMusicDownloaded() && entry.minCrown == 0 && entry.minCup == 0 && entry.minDiamond == 0 &&
           entry.minScore == 0 && entry.minStar == 0 && entry.viedoNeeded == 0 && !hasCoinPrice(entry);
}

AccessState UnlockRules::accessState(const MusicItemWrapper& entry, const LevelCounts& totals) {
    // The unlock record lifts only the video and coin locks: an unlocked song with minStar 10 is
    // still StarLock for a player with 7 stars.
    const bool locked = (entry.viedoNeeded != 0 || hasCoinPrice(entry)) && !isUnlocked(entry);
    if (locked && entry.viedoNeeded != 0) return AccessState::VideoLock;
    if (locked) return AccessState::CoinLock;
    if (below(entry.minStar, totals.starCount)) return AccessState::StarLock;
    if (below(entry.minCrown, totals.crownCount)) return AccessState::CrownLock;
    if (below(entry.minCup, totals.cupCount)) return AccessState::CupLock;
    if (below(entry.minDiamond, totals.DiamondCount)) return AccessState::DiamondLock;
    if (isDownloading(entry)) return AccessState::Downloading;
    return entry.isMusicDownloaded() ? AccessState::Playable : AccessState::Downloadable;
}

std::vector<Difficulty> UnlockRules::playableDifficulties(const MusicItemWrapper& entry) {
    std::vector<Difficulty> difficulties{Difficulty::easy()};
    if (isMeduimAvailable(entry)) difficulties.push_back(Difficulty::medium());
    // Tested apart from medium: a song with a cup but only two stars gives easy and hard.
    if (isHardAvailable(entry)) difficulties.push_back(Difficulty::hard());
    return difficulties;
}

}  // namespace beatfall
