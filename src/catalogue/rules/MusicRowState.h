#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/rules/AccessState.h"
#include "game/LevelCounts.h"
#include "game/MusicItemWrapper.h"

namespace beatfall {

// What a song row of the music list shows, decided from the entry, the unlock rules, the player's totals and
// coins, and the state of the song's download chain. The row only mirrors it.
class MusicRowState {
public:
    // The one action the row offers.
    enum class Action { OpenWithVideo, Buy, LockText, Download, Start };
    // The tier row of the player's best reward on the song; at most one shows.
    enum class Tier { None, Diamond, Cup, Crown, Star };
    enum class PreviewButton { Play, Pause, Loading };

    // The download chain as the content client sees it.
    struct Download {
        bool running = false;
        float progress = MusicItemWrapper::kProgressIdle;
    };

    struct Look {
        AccessState access = AccessState::Downloadable;
        Action action = Action::Download;
        // Buy: the price; LockText: what is needed, or the progress as "37%"; empty otherwise (the video button's
        // title follows the cap's countdown).
        std::string actionText;
        bool dimmed = false;
        // Buy: the player's coins cover the price.
        bool affordable = false;
        bool free = false;
        Tier tier = Tier::None;
        std::int32_t tierCount = 0;  // golden icons in the shown tier row, 1 to 3
        PreviewButton preview = PreviewButton::Play;
        std::string title;
        std::string subtitle;

        bool operator==(const Look&) const = default;
    };

    static Look decide(const MusicItemWrapper& entry, const LevelCounts& totals, std::int64_t coins,
                       const Download& download);

    // The entry as the row shows it: the chain's progress, and downloaded once the chain finished.
    static MusicItemWrapper withDownload(const MusicItemWrapper& entry, const Download& download);
    // "Title - Subtitle": the pieces around the first "-", trimmed; further pieces are not shown.
    static void splitTitle(std::string_view title, std::string& shownTitle, std::string& subtitle);
    // The first of diamonds, cups, crowns, stars whose count is 1 to 3.
    static Tier tierOf(const LevelCounts& counts, std::int32_t& count);
    // Golden icons of a group of three for a count: the count when it is 1 to 3, else none.
    static std::int32_t goldIcons(std::int32_t count);
    // The progress of a running chain in whole percent (truncated), with "%".
    static std::string progressText(float progress);
};

}  // namespace beatfall
