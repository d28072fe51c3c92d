#pragma once

#include <cstdint>
#include <optional>

#include "level/rules/ImportedChart.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// Turns a chart of another game into a level this game plays. Lanes are the game's own choice, so columns only
// tell chords apart, and a moment holds two circles at most: held notes first (two or more make a double held note,
// to the shorter end), then taps (two or more a double beat; one beside a held note). Taps and held notes overlap as
// they were written; but a list of held notes is played as (start, end) pairs in order, so a held note that starts
// while the one before it in its list is down cuts that one to end kReleaseGapMs before it, and one cut shorter
// than kShortestHoldMs (or written so) is a tap. Notes before the audio starts or after it ends are dropped.
class ChartFolding {
public:
    static constexpr std::int32_t kReleaseGapMs = 100;
    static constexpr std::int32_t kShortestHoldMs = 100;
    // The level runs on this long after its last note (no longer than the song).
    static constexpr std::int32_t kEndMarginMs = 2000;
    static constexpr int kCountInBeats = 4;

    struct Folded {
        MusicItem level;  // title and id are the caller's
        int taps = 0;
        int doubles = 0;
        int holds = 0;   // held notes, double ones counted once
        int folded = 0;  // notes merged into a chord's two circles, dropped, or held notes cut short or made taps
    };

    // `audioMs`: the song's length, when known. Throws ChartImportError when nothing playable is left.
    static Folded fold(const ImportedChart& chart, std::optional<std::int32_t> audioMs);
};

}  // namespace beatfall
