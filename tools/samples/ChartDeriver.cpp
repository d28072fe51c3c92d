/*
 * Turns an arranged score into a chart in two stages. First a Picker collects moments, the tune's
 * notes before the drums, and refuses those too close to one already taken, so the order of offers
 * decides which note wins. Then the moments, sorted by time, are written into the level's beat
 * lists, and the song's form adds the count-in, colour changes and pulses. Times stay in beats
 * until millisecondsAt turns them into whole milliseconds.
 */
#include "samples/ChartDeriver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "synth/BandParts.h"
#include "synth/DrumGroove.h"

namespace beatfall {
namespace {

using Part = SongArranger::Part;
using Section = SongArranger::Section;

// A moment taken into the chart: a tap, or a held note from `start` to `end`.
struct Moment {
    std::int32_t start;
    // Equals `start` for a tap, so the distance check treats taps and held notes alike.
    std::int32_t end;
    bool held;
    bool doubled = false;
};

// Finds the section by its half-open range of beats: with 4 beats a bar, a section of 2 bars from
// bar 4 holds beats 16 up to but not including 24. The small tolerance keeps a note whose beat is
// a rounding error short of a bar line in the section that starts there. Null means the beat lies
// in no section.
const Section* sectionAt(const std::vector<Section>& form, const Score& score, double beat) {
    for (const Section& section : form) {
        const double from = static_cast<double>(section.firstBar) * score.beatsPerBar;
        const double to = static_cast<double>(section.firstBar + section.bars) * score.beatsPerBar;
        if (beat >= from - 1e-9 && beat < to - 1e-9) return &section;
    }
    return nullptr;
}

bool isChorusStart(const std::vector<Section>& form, const Score& score, double beat) {
    return std::any_of(form.begin(), form.end(), [&](const Section& section) {
        return section.part == Part::Chorus &&
               std::abs(beat - static_cast<double>(section.firstBar) * score.beatsPerBar) < 1e-9;
    });
}

// Takes moments greedily: what is taken is never removed, so earlier offers have priority. The gap
// is the longer of the two limits: half a beat at 0.5 seconds a beat is 250 ms, so a 300 ms
// minimum wins. Score and density are held by reference and must outlive the picker.
class Picker {
public:
    Picker(const Score& score, const ChartDeriver::Density& density)
        : score_(score),
          density_(density),
          gapMs_(std::max<std::int32_t>(density.gapMs,
                                        static_cast<std::int32_t>(density.gapBeats * score.beatSeconds() * 1000))) {}

    // Whether a circle at [start, end] keeps its distance from every one taken.
    bool fits(std::int32_t start, std::int32_t end, std::int32_t gap) const {
        return std::none_of(taken.begin(), taken.end(), [&](const Moment& other) {
            // Both sides are checked because offers need not come in time order. Exactly `gap`
            // apart is allowed: after a tap at 1000 with a gap of 300, a tap at 1300 fits and one
            // at 1299 does not.
            return start < other.end + gap && other.start < end + gap;
        });
    }

    void offer(const ScoreNote& note, bool chorusStart, bool allowHold, std::int32_t gap) {
        const std::int32_t start = ChartDeriver::millisecondsAt(score_, note.beat);
        const std::int32_t end = ChartDeriver::millisecondsAt(score_, note.beat + note.beats);
        // A tenth of tolerance lets a note of 1.8 beats count as held where 2 are asked, but at a
        // fast tempo it must still last 500 ms.
        const bool held = allowHold && note.beats >= density_.holdBeats * 0.9 && end - start >= 500;
        // A held note that does not fit is dropped whole, not shortened to a tap.
        if (!fits(start, held ? end : start, gap)) return;
        taken.push_back({start, held ? end : start, held, chorusStart && density_.doubles && !held});
    }

    std::int32_t gapMs() const { return gapMs_; }

    std::vector<Moment> taken;

private:
    const Score& score_;
    const ChartDeriver::Density& density_;
    std::int32_t gapMs_;
};

}  // namespace

ChartDeriver::Density ChartDeriver::densityOf(ChartDensity density) {
    switch (density) {
        case ChartDensity::Light: return {1.0, 450, 3.0, false, false};
        case ChartDensity::Medium: return {0.5, 300, 2.0, true, false};
        case ChartDensity::Dense: return {0.5, 280, 1.5, true, true};
    }
    // Reached only by a value outside the enumerators.
    return {1.0, 450, 2.0, false, false};
}

std::int32_t ChartDeriver::millisecondsAt(const Score& score, double beat) {
    return static_cast<std::int32_t>(score.secondsAt(beat) * 1000.0);
}

MusicItem ChartDeriver::derive(const SampleSong& song, const SongArranger::Song& arranged) {
    const Score& score = arranged.score;
    const auto& form = arranged.form;
    const Density density = densityOf(song.density);
    Picker picker(score, density);

    // The tune first, in time order: it is what the player follows.
    std::vector<ScoreNote> notes = score.notes;
    // The stable sort keeps the score's order among notes on the same beat, so of a chord in the
    // tune the first one listed is offered first and shuts out the rest.
    std::stable_sort(notes.begin(), notes.end(), [](const ScoreNote& a, const ScoreNote& b) { return a.beat < b.beat; });
    for (const ScoreNote& note : notes) {
        const Section* section = sectionAt(form, score, note.beat);
        if (section == nullptr || section->part == Part::Intro || note.channel != section->tuneChannel) continue;
        picker.offer(note, isChorusStart(form, score, note.beat), true, picker.gapMs());
    }
    // Then the drums in the tune's rests, further apart, so the fills do not crowd the tune.
    if (density.drums) {
        for (const ScoreNote& note : notes) {
            const Section* section = sectionAt(form, score, note.beat);
            if (section == nullptr || note.channel != Score::drumChannel ||
                (section->part != Part::Verse && section->part != Part::Chorus)) {
                continue;
            }
            if (note.key != DrumGroove::kick && note.key != DrumGroove::snare && note.key != DrumGroove::clap) continue;
            // The double gap holds against the tune and the drums already taken: with a gap of 280
            // ms, a drum needs 560 ms of room on both sides.
            picker.offer(note, false, false, 2 * picker.gapMs());
        }
    }
    // The drums were appended after the tune, so time order has to be restored before the lists
    // are filled.
    std::sort(picker.taken.begin(), picker.taken.end(),
              [](const Moment& a, const Moment& b) { return a.start < b.start; });

    MusicItem level;
    level.id = song.id;
    level.title = song.title;
    bool doubleHold = false;
    for (const Moment& moment : picker.taken) {
        if (moment.held) {
            // A dense chart's bridge alternates single and double held notes.
            auto& list = density.drums && doubleHold ? level.doubleLongBeatList : level.longBeatList;
            // Held notes are stored flat, as start and end in turn.
            list.insert(list.end(), {moment.start, moment.end});
            doubleHold = !doubleHold;
            continue;
        }
        level.beatList.push_back(moment.start);
        // A doubled tap is the same time twice in beatList, but once in base1List.
        if (moment.doubled) level.beatList.push_back(moment.start);
        level.base1List.push_back(moment.start);
    }

    const int beats = score.beatsPerBar;
    for (const Section& section : form) {
        const std::int32_t start = millisecondsAt(score, static_cast<double>(section.firstBar) * beats);
        switch (section.part) {
            case Part::Intro:
                // The count-in: the downbeats of the intro's later bars and the half bar before the verse.
                for (int bar = 1; bar < section.bars; ++bar) {
                    level.primarryStarterBeat.push_back(
                        millisecondsAt(score, static_cast<double>(section.firstBar + bar) * beats));
                }
                // For an intro of 4 bars from bar 0 with 4 beats each, the loop gives beats 4, 8
                // and 12, and this adds beat 14.
                level.primarryStarterBeat.push_back(
                    millisecondsAt(score, (section.firstBar + section.bars - 0.5) * beats));
                break;
            case Part::Chorus:
                level.changeColorFastList.push_back(start);
                level.base3List.push_back(start);
                for (int bar = 0; bar < section.bars; ++bar) {
                    level.base2List.push_back(millisecondsAt(score, static_cast<double>(section.firstBar + bar) * beats));
                }
                break;
            case Part::Verse:
            case Part::Bridge:
            case Part::Outro: level.changeColorSlowList.push_back(start); break;
        }
    }

    std::int32_t last = level.beatList.empty() ? 0 : level.beatList.back();
    for (const auto* holds : {&level.longBeatList, &level.doubleLongBeatList}) {
        // The last entry of a held list is an end time, so a final held note counts up to its
        // release.
        if (!holds->empty()) last = std::max(last, holds->back());
    }
    const auto audioMs = static_cast<std::int32_t>(score.seconds() * 1000);
    // The level ends two seconds after the last note, or with the audio if that comes sooner.
    level.endTime = std::min(last + 2000, audioMs);
    return level;
}

}  // namespace beatfall
