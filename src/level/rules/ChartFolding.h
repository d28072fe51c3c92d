#pragma once

#include <cstdint>
#include <optional>

#include "level/rules/ImportedChart.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// Turns a chart of another game into a level this game plays. Lanes are the game's own choice, so columns only
// tell chords apart: notes of one moment become a tap, a double beat (two or more taps), a held note or a double
// held note (two or more held). The game cannot play a note while a held note is down (its lane may be the one
// held), so a held note that something else starts under is cut to end kReleaseGapMs before it, and one cut
// shorter than kShortestHoldMs becomes a tap (a double held note a double beat). Notes before the audio starts or
// after it ends are dropped.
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
        int folded = 0;  // notes merged into a chord, dropped, or held notes cut short or made taps
    };

    // `audioMs`: the song's length, when known. Throws ChartImportError when nothing playable is left.
    static Folded fold(const ImportedChart& chart, std::optional<std::int32_t> audioMs);
};

}  // namespace beatfall
