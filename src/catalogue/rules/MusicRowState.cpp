/*
 * Works out what a song row displays as one plain value, without touching any view. decide() first
 * merges the state of the download chain into a copy of the entry, then hands that copy to the
 * unlock rules and to the tier, preview and title helpers, so all parts of the look agree on one
 * progress and one downloaded flag. The access state picks the action, its text and the dimming.
 * The player's coins matter only for a coin-locked row.
 */
#include "catalogue/rules/MusicRowState.h"

#include <algorithm>
#include <cmath>

#include "catalogue/rules/UnlockRules.h"

namespace beatfall {
namespace {

// The result is a view into `text` and is valid only as long as those characters are; splitTitle()
// copies it into a string at once. Text of nothing but whitespace gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string needs(std::int32_t count, const char* what) { return "داشتن " + std::to_string(count) + " " + what; }

MusicRowState::PreviewButton previewOf(const MusicItemWrapper& entry) {
    // Loading wins over Pause if both flags are set.
    if (entry.isDownloadingPreviewNow()) return MusicRowState::PreviewButton::Loading;
    if (entry.isPlayingPreviewNow()) return MusicRowState::PreviewButton::Pause;
    return MusicRowState::PreviewButton::Play;
}

}  // namespace

MusicItemWrapper MusicRowState::withDownload(const MusicItemWrapper& entry, const Download& download) {
    MusicItemWrapper shown = entry;
    // A running chain overrides whatever progress the entry holds. A progress that is not finite
    // is shown as 0, because a clamp alone would not remove a NaN.
    if (download.running) {
        // A running chain reads as running even at its very start or end.
        shown.setDownloadProgress(std::clamp(std::isfinite(download.progress) ? download.progress : 0.0F, 0.0F, 1.0F));
    } else if (download.progress == MusicItemWrapper::kProgressFinished) {
        shown.setDownloadProgress(MusicItemWrapper::kProgressFinished);
        shown.setMusicDownloaded(true);
    } else if (shown.getDownloadProgress() != MusicItemWrapper::kProgressFinished) {
        // The entry may still carry the progress of a chain that has stopped. Without this reset
        // UnlockRules::accessState() would go on reporting it as Downloading. An entry that itself
        // says finished is left alone.
        shown.setDownloadProgress(MusicItemWrapper::kProgressIdle);
    }
    return shown;
}

MusicRowState::Look MusicRowState::decide(const MusicItemWrapper& entry, const LevelCounts& totals,
                                          std::int64_t coins, const Download& download) {
    const MusicItemWrapper shown = withDownload(entry, download);
    Look look;
    look.access = UnlockRules::accessState(shown, totals);
    look.free = UnlockRules::isFree(shown);
    look.tier = tierOf(shown.getLevel(), look.tierCount);
    look.preview = previewOf(shown);
    splitTitle(shown.title, look.title, look.subtitle);
    // Rows start dimmed and the open states clear it, so the coin lock and the four reward
    // thresholds are the ones that stay dimmed.
    look.dimmed = true;
    switch (look.access) {
        case AccessState::VideoLock:
            look.action = Action::OpenWithVideo;
            look.dimmed = false;
            break;
        case AccessState::CoinLock:
            look.action = Action::Buy;
            look.actionText = std::to_string(shown.coinPrice);
            look.affordable = coins >= shown.coinPrice;
            break;
        case AccessState::StarLock:
            look.action = Action::LockText;
            look.actionText = needs(shown.minStar, "ستاره");
            break;
        case AccessState::CrownLock:
            look.action = Action::LockText;
            look.actionText = needs(shown.minCrown, "تاج");
            break;
        case AccessState::CupLock:
            look.action = Action::LockText;
            look.actionText = needs(shown.minCup, "کاپ");
            break;
        case AccessState::DiamondLock:
            look.action = Action::LockText;
            look.actionText = needs(shown.minDiamond, "الماس");
            break;
        case AccessState::Downloading:
            look.action = Action::LockText;
            look.actionText = progressText(shown.getDownloadProgress());
            look.dimmed = false;
            break;
        case AccessState::Playable:
            look.action = Action::Start;
            look.dimmed = false;
            break;
        case AccessState::Downloadable:
            look.action = Action::Download;
            look.dimmed = false;
            break;
    }
    return look;
}

void MusicRowState::splitTitle(std::string_view title, std::string& shownTitle, std::string& subtitle) {
    const auto dash = title.find('-');
    shownTitle = std::string(trimmed(title.substr(0, dash)));
    subtitle.clear();
    // Must come before the next substr(): npos + 1 wraps to 0, and the subtitle would repeat the
    // whole title.
    if (dash == std::string_view::npos) return;
    const std::string_view rest = title.substr(dash + 1);
    subtitle = std::string(trimmed(rest.substr(0, rest.find('-'))));
}

// The order of the array is the ranking. A count outside 1 to 3 is passed over, not capped: 4
// diamonds and 2 cups give Cup with a count of 2.
MusicRowState::Tier MusicRowState::tierOf(const LevelCounts& counts, std::int32_t& count) {
    const std::pair<Tier, std::int32_t> tiers[] = {{Tier::Diamond, counts.DiamondCount},
                                                   {Tier::Cup, counts.cupCount},
                                                   {Tier::Crown, counts.crownCount},
                                                   {Tier::Star, counts.starCount}};
    for (const auto& [tier, held] : tiers) {
        if (goldIcons(held) > 0) {
            count = held;
            return tier;
        }
    }
    count = 0;
    return Tier::None;
}

std::int32_t MusicRowState::goldIcons(std::int32_t count) { return count >= 1 && count <= 3 ? count : 0; }

std::string MusicRowState::progressText(float progress) {
    const float share = std::isfinite(progress) ? std::clamp(progress, 0.0F, 1.0F) : 0.0F;
    // The cast truncates, so 0.999 reads "99%" and "100%" appears only when the share reaches 1.
    return std::to_string(static_cast<int>(share * 100)) + "%";
}

}  // namespace beatfall
