#pragma once

#include <string>

#include "engine/SoundFeatures.h"
#include "level/rules/ImportedChart.h"

namespace beatfall {

// Charts a song from what is heard in it, for a song a player brings with no chart. The song is cut into sections
// (four bars of its beat, or kPlainSectionMs where no beat is heard) and each section asks a number of notes that
// follows how busy it is (its onsets that sound above the rest level, at most kMostNotesPerSecond); the notes go on its strongest onsets, and where the beat is steady on the
// onset at each beat first. A note much louder than the song's usual strike (an accent) is a double beat; a note
// whose sound holds on until well before the next one is held; where the music falls silent nothing is charted.
// Notes are never closer than kShortestGapMs, so the game's difficulties (its speed steps) apply as to any song.
class AudioCharter {
public:
    static constexpr double kShortestGapMs = 120;
    static constexpr double kSectionBeats = 16;
    static constexpr double kPlainSectionMs = 8000;
    // Notes a second of the busiest section.
    static constexpr double kMostNotesPerSecond = 3;
    static constexpr double kShortestHoldMs = 400;

    // `title`: the song's name (the file's, without its extension). Throws ChartImportError when nothing is heard.
    static ImportedChart chart(const SoundFeatures& features, std::string title);
};

}  // namespace beatfall
