/*
 * Turns a level's tap and hold times into a score by first choosing the chord changes, then
 * letting each part look up its chord by time. The change list goes into one Harmony, which the
 * band, tap and hold writers share, so parts sounding at the same moment agree on the chord. They
 * all append through Writer to a single note list, grouped by part rather than ordered by time.
 * Score length and tail are set before the writers run, because the last chord rings until that
 * length.
 */
#include "synth/ChartArranger.h"

#include <algorithm>
#include <vector>

#include "synth/DrumGroove.h"
#include "synth/Harmony.h"

namespace beatfall {
namespace {

// General MIDI programs, 0-based.
constexpr int piano = 0, nylonGuitar = 24, fingerBass = 33, strings = 48, warmPad = 89;
constexpr int standardKit = 0;
constexpr int highWoodblock = 76, lowWoodblock = 77;
constexpr int octave = 12;
// The arpeggio the taps walk through, as indexes into the chord's tones.
constexpr std::array<std::size_t, 4> arpeggio{0, 1, 2, 1};
// Taps further apart than this get a hi-hat half-way between them, and those further apart than the second a
// shaker on the quarters too, so the time is felt (and the highs heard) in the slow opening.
constexpr double hatGapSeconds = 0.3;
constexpr double shakerGapSeconds = 0.7;
constexpr double tailSeconds = 2.0;

// Dividing by 1000.0 keeps the fraction: 1250 ms becomes 1.25, where integer division would give
// 1.
double secondsOf(std::int32_t milliseconds) { return milliseconds / 1000.0; }

struct Writer {
    Score& score;

    void note(int channel, double at, double length, int key, int velocity) {
        // Notes before the start or without length are dropped silently, so callers can pass
        // computed spans unchecked, such as a last chord that starts after the end.
        if (at < 0 || length <= 0) return;
        score.notes.push_back({at, length, channel, key, velocity});
    }
    // The shift is in semitones and moves all three tones alike; the pad passes -12 to sit an
    // octave below the guitar.
    void chord(int channel, double at, double length, const Harmony::Chord& chord, int shift, int velocity) {
        for (const int tone : chord.tones) note(channel, at, length, tone + shift, velocity);
    }
};

// Where each chord starts: every `tapsPerChord` taps, and at every held note.
std::vector<std::int32_t> chordChanges(const MusicItem& level) {
    std::vector<std::int32_t> changes;
    int taps = 0;
    for (std::size_t i = 0; i < level.beatList.size(); ++i) {
        // A double beat is two equal neighbouring entries and counts as one tap, which relies on
        // equal times being adjacent. Taps at 0, 500, 500, 1000, 1500 and 2000 ms give changes at
        // 0 and 2000.
        if (i > 0 && level.beatList[i] == level.beatList[i - 1]) continue;
        if (taps++ % ChartArranger::tapsPerChord == 0) changes.push_back(level.beatList[i]);
    }
    for (const auto* holds : {&level.longBeatList, &level.doubleLongBeatList}) {
        // Holds are stored as start and end pairs, so stepping by two takes only the starts. They
        // do not reset the tap count above.
        for (std::size_t i = 0; i < holds->size(); i += 2) changes.push_back((*holds)[i]);
    }
    std::sort(changes.begin(), changes.end());
    // Harmony counts entries, so a tap and a hold starting together would otherwise advance two
    // chords at once.
    changes.erase(std::unique(changes.begin(), changes.end()), changes.end());
    return changes;
}

// For taps 0.8 s apart, the hi-hat falls at 0.4 s and the shakers at 0.2 and 0.6 s; at 0.5 s apart
// there is only the hi-hat.
void writeTime(Writer& out, double from, double to) {
    const double gap = to - from;
    if (gap > hatGapSeconds) out.note(Score::drumChannel, from + gap / 2, 0.1, DrumGroove::closedHat, 64);
    if (gap > shakerGapSeconds) {
        for (const double quarter : {0.25, 0.75}) out.note(Score::drumChannel, from + gap * quarter, 0.1, DrumGroove::shaker, 56);
    }
}

void writeTaps(Writer& out, const MusicItem& level, const Harmony& harmony) {
    const auto& beats = level.beatList;
    std::size_t step = 0;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const bool isDouble = i + 1 < beats.size() && beats[i + 1] == beats[i];
        const double at = secondsOf(beats[i]);
        const auto& chord = harmony.chordAt(beats[i]);
        if (isDouble) {
            out.note(ChartArranger::pianoChannel, at, 0.4, chord.tones[0] + octave, 110);
            out.note(ChartArranger::pianoChannel, at, 0.4, chord.tones[2] + octave, 110);
            out.note(Score::drumChannel, at, 0.2, DrumGroove::crash, 90);
            // Skips the twin entry, so the pair is struck once and the gap below is measured to
            // the next distinct tap.
            ++i;
        } else {
            const bool accent = step % arpeggio.size() == 0;
            // On tones 57, 60, 65 four single taps play 69, 72, 77, 72, the first one accented. A
            // double beat also uses up a step.
            out.note(ChartArranger::pianoChannel, at, 0.4, chord.tones[arpeggio[step % arpeggio.size()]] + octave,
                     accent ? 108 : 92);
        }
        out.note(Score::drumChannel, at, 0.2, DrumGroove::kick, isDouble ? 112 : 96);
        ++step;
        const std::size_t next = i + 1;  // past the double beat's second entry too
        if (next < beats.size()) writeTime(out, at, secondsOf(beats[next]));
    }
}

void writeHolds(Writer& out, const std::vector<std::int32_t>& pairs, bool isDouble, const Harmony& harmony) {
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        // A hold that ends at or before its start gets neither strings nor its piano strike and
        // kick.
        if (pairs[i + 1] <= pairs[i]) continue;
        const double at = secondsOf(pairs[i]);
        const double length = secondsOf(pairs[i + 1]) - at;
        const auto& chord = harmony.chordAt(pairs[i]);
        std::vector<int> keys{chord.tones[2] + octave};
        if (isDouble) keys = {chord.tones[0] + octave, chord.tones[2] + octave};
        for (const int key : keys) {
            out.note(ChartArranger::pianoChannel, at, 0.5, key, 100);
            out.note(ChartArranger::stringsChannel, at, length, key, 100);
        }
        out.note(Score::drumChannel, at, 0.2, DrumGroove::kick, 90);
    }
}

void writeBand(Writer& out, const std::vector<std::int32_t>& changes, const Harmony& harmony, double end) {
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const double at = secondsOf(changes[i]);
        // Each chord lasts until the next change, and the last one until the end of the score's
        // beats.
        const double until = i + 1 < changes.size() ? secondsOf(changes[i + 1]) : end;
        const auto& chord = harmony.chordAt(changes[i]);
        // The guitar is cut at 1.5 s, while pad and bass fill the whole span.
        out.chord(ChartArranger::guitarChannel, at, std::min(until - at, 1.5), chord, 0, 70);
        out.chord(ChartArranger::padChannel, at, until - at, chord, -octave, 48);
        out.note(ChartArranger::bassChannel, at, until - at, chord.bass, 92);
    }
}

void writeCountIn(Writer& out, const MusicItem& level) {
    const auto& primary = level.primarryStarterBeat;
    for (std::size_t i = 0; i < primary.size(); ++i) {
        // The final entry in the list gets the lower, louder block, marking the end of the count.
        const bool last = i + 1 == primary.size();
        out.note(Score::drumChannel, secondsOf(primary[i]), 0.2, last ? lowWoodblock : highWoodblock, last ? 120 : 100);
    }
    for (const auto moment : level.secondryStarterBeat) {
        out.note(Score::drumChannel, secondsOf(moment), 0.2, highWoodblock, 70);
    }
}

}  // namespace

Score ChartArranger::scoreOf(const MusicItem& level, std::int64_t songMilliseconds) {
    Score score;
    score.name = level.title;
    // One beat a second: a chart's milliseconds are the score's thousandths of a beat.
    score.beatsPerMinute = 60;
    // Capping the tail at the song's length keeps the beats from going negative: 31500 ms gives
    // 29.5 beats and a 2 s tail, 1500 ms gives 0 beats and a 1.5 s tail.
    score.tailSeconds = std::min(tailSeconds, songMilliseconds / 1000.0);
    score.lengthBeats = songMilliseconds / 1000.0 - score.tailSeconds;
    score.fadeSeconds = std::min(1.5, score.seconds() / 4);
    score.voices = {
        {pianoChannel, 0, piano, 112, 60, 40, 0},      {stringsChannel, 0, strings, 100, 72, 60, 20},
        {guitarChannel, 0, nylonGuitar, 80, 40, 45, 10}, {padChannel, 0, warmPad, 64, 88, 70, 40},
        {bassChannel, 0, fingerBass, 100, 64, 10, 0},  {Score::drumChannel, Score::drumBank, standardKit, 96, 64, 25, 0},
    };
    const Harmony harmony(chordChanges(level));
    Writer out{score};
    writeBand(out, harmony.changes(), harmony, score.lengthBeats);
    writeTaps(out, level, harmony);
    writeHolds(out, level.longBeatList, false, harmony);
    writeHolds(out, level.doubleLongBeatList, true, harmony);
    writeCountIn(out, level);
    return score;
}

}  // namespace beatfall
