#include "samples/ChartDeriver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "synth/BandParts.h"
#include "synth/DrumGroove.h"

namespace beatfall {
namespace {

using Part = SongArranger::Part;
using Section = SongArranger::Section;

// What each sound adds to the weight of the moment it starts on.
constexpr int tuneWeight = 3;
constexpr int longNoteWeight = 1;
constexpr int kickWeight = 2;
constexpr int snareWeight = 2;
constexpr int crashWeight = 2;
constexpr int chordWeight = 1;
constexpr int bassWeight = 1;
// After a held note ends, the next circle may come this soon: the hold ends as its note is let go, just before the
// next note, and that next note (often a section's downbeat) is charted.
constexpr std::int32_t afterHoldMs = 40;
// Holds shorter than this are taps: a player cannot tell them apart.
constexpr std::int32_t shortestHoldMs = 500;

struct Moment {
    double beat = 0;
    int weight = 0;
    bool tune = false;
    // The tune's note starting here, when it may be held: its end in beats.
    double holdEnd = 0;
};

// A circle taken into the chart: a tap (end == start), or a held note.
struct Taken {
    std::int32_t start;
    std::int32_t end;
    bool held;
    bool doubled;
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

int programOf(const Score& score, int channel) {
    for (const ScoreVoice& voice : score.voices) {
        if (voice.channel == channel) return voice.program;
    }
    return -1;
}

int drumWeight(int key) {
    switch (key) {
        case DrumGroove::kick: return kickWeight;
        case DrumGroove::snare:
        case DrumGroove::clap: return snareWeight;
        case DrumGroove::crash: return crashWeight;
        default: return 0;
    }
}

// Every moment something starts in a charted section (not the intro), by beat, with its weight. A chord's notes
// weigh once.
std::map<double, Moment> momentsOf(const SongArranger::Song& arranged, double holdBeats) {
    const Score& score = arranged.score;
    std::map<double, Moment> moments;
    std::map<double, bool> chordCounted;
    for (const ScoreNote& note : score.notes) {
        const Section* section = sectionAt(arranged.form, score, note.beat);
        if (section == nullptr || section->part == Part::Intro) continue;
        // Keys are rounded to a 96th of a beat, so notes of one moment meet whatever their sums' rounding.
        const double beat = std::round(note.beat * 96) / 96;
        Moment& moment = moments[beat];
        moment.beat = note.beat;
        if (note.channel == section->tuneChannel) {
            if (moment.tune) continue;
            moment.tune = true;
            moment.weight += tuneWeight + (note.beats >= 1 ? longNoteWeight : 0);
            if (note.beats >= holdBeats * 0.9 && ChartDeriver::sustains(programOf(score, note.channel))) {
                moment.holdEnd = note.beat + note.beats;
            }
        } else if (note.channel == Score::drumChannel) {
            moment.weight += drumWeight(note.key);
        } else if (note.channel == BandParts::chordChannel) {
            if (!chordCounted[beat]) moment.weight += chordWeight;
            chordCounted[beat] = true;
        } else if (note.channel == BandParts::bassChannel) {
            moment.weight += bassWeight;
        }
    }
    return moments;
}

class Picker {
public:
    Picker(const Score& score, ChartDensity density) : score_(score), density_(density) {}

    std::int32_t gapMsOf(Part part) const {
        const auto rule = ChartDeriver::ruleOf(density_, part);
        return std::max<std::int32_t>(rule.gapMs, static_cast<std::int32_t>(rule.gapBeats * score_.beatSeconds() * 1000));
    }

    // Whether a circle from `start` to `end` keeps its distance from every one taken: taps `gap` apart, nothing
    // under a held note, the next circle after a hold once it is let go.
    bool fits(std::int32_t start, std::int32_t end, std::int32_t gap) const {
        return std::none_of(taken.begin(), taken.end(), [&](const Taken& other) {
            if (other.held && start >= other.end) return start < other.end + afterHoldMs;
            if (start < other.start) return end + gap > other.start;
            return start < other.end + gap;
        });
    }

    // How many circles run up to `start` without a breath between them.
    std::size_t streamBefore(std::int32_t start) const {
        std::vector<std::int32_t> before;
        for (const Taken& other : taken) {
            if (!other.held && other.start < start) before.push_back(other.start);
        }
        std::sort(before.begin(), before.end(), std::greater<>());
        const double streamGapMs = ChartDeriver::streamGapBeats * score_.beatSeconds() * 1000;
        std::size_t run = 0;
        for (std::int32_t next = start; run < before.size() && next - before[run] < streamGapMs; next = before[run++]) {
        }
        return run;
    }

    void take(const Moment& moment, Part part, bool forced) {
        const auto rule = ChartDeriver::ruleOf(density_, part);
        const std::int32_t start = ChartDeriver::millisecondsAt(score_, moment.beat);
        const std::int32_t holdEnd = moment.holdEnd > 0 ? ChartDeriver::millisecondsAt(score_, moment.holdEnd) : start;
        const bool held = holdEnd - start >= shortestHoldMs;
        const std::int32_t gap = gapMsOf(part);
        if (held && fits(start, holdEnd, gap)) {
            taken.push_back({start, holdEnd, true, false});
            return;
        }
        if (!forced && moment.weight < rule.threshold) return;
        if (!fits(start, start, gap)) return;
        if (!forced && streamBefore(start) >= ChartDeriver::longestStream) return;
        const bool doubled = (rule.doubleWeight > 0 && moment.weight >= rule.doubleWeight) || forced;
        taken.push_back({start, start, false, doubled && density_ != ChartDensity::Light});
    }

    std::vector<Taken> taken;

private:
    const Score& score_;
    ChartDensity density_;
};

void addHeldNote(MusicItem& level, const Taken& note, bool doubled) {
    auto& list = doubled ? level.doubleLongBeatList : level.longBeatList;
    list.insert(list.end(), {note.start, note.end});
}

void addSectionMarks(MusicItem& level, const Score& score, const std::vector<Section>& form) {
    const int beats = score.beatsPerBar;
    for (const Section& section : form) {
        const std::int32_t start = ChartDeriver::millisecondsAt(score, static_cast<double>(section.firstBar) * beats);
        switch (section.part) {
            case Part::Intro:
                // The count-in: the downbeats of the intro's later bars and the half bar before the verse.
                for (int bar = 1; bar < section.bars; ++bar) {
                    level.primarryStarterBeat.push_back(
                        ChartDeriver::millisecondsAt(score, static_cast<double>(section.firstBar + bar) * beats));
                }
                level.primarryStarterBeat.push_back(
                    ChartDeriver::millisecondsAt(score, (section.firstBar + section.bars - 0.5) * beats));
                break;
            case Part::Chorus:
                level.changeColorFastList.push_back(start);
                level.base3List.push_back(start);
                for (int bar = 0; bar < section.bars; ++bar) {
                    level.base2List.push_back(
                        ChartDeriver::millisecondsAt(score, static_cast<double>(section.firstBar + bar) * beats));
                }
                break;
            case Part::Verse:
            case Part::Bridge:
            case Part::Outro: level.changeColorSlowList.push_back(start); break;
        }
    }
}

}  // namespace

ChartDeriver::SectionRule ChartDeriver::ruleOf(ChartDensity density, Part part) {
    const bool chorus = part == Part::Chorus;
    const bool quiet = part == Part::Bridge || part == Part::Outro;
    switch (density) {
        case ChartDensity::Light:
            return chorus ? SectionRule{0.5, 330, 3, 0} : SectionRule{1.0, 450, quiet ? 4 : 3, 0};
        case ChartDensity::Medium:
            // A third of a beat lets a shuffle's swung pairs through; straight songs still chart no sixteenths.
            if (chorus) return {1.0 / 3, 180, 2, 8};
            return quiet ? SectionRule{1.0, 300, 4, 0} : SectionRule{1.0, 300, 3, 9};
        case ChartDensity::Dense:
            if (chorus) return {0.5, 170, 2, 7};
            return quiet ? SectionRule{1.0, 250, 3, 0} : SectionRule{0.5, 170, 4, 8};
    }
    return {1.0, 450, 3, 0};
}

double ChartDeriver::holdBeatsOf(ChartDensity density) {
    switch (density) {
        case ChartDensity::Light: return 3.0;
        case ChartDensity::Medium: return 2.0;
        case ChartDensity::Dense: return 1.5;
    }
    return 2.0;
}

bool ChartDeriver::sustains(int program) {
    // General MIDI families, 0-based: organs 16–23, strings and ensembles 40–44 and 48–51 (not pizzicato 45, harp
    // 46, timpani 47), choirs 52–54, brass 56–63, reeds 64–71, pipes 72–79, synth leads 80–87, pads 88–95.
    return (program >= 16 && program <= 23) || (program >= 40 && program <= 44) || (program >= 48 && program <= 54) ||
           (program >= 56 && program <= 95);
}

std::int32_t ChartDeriver::millisecondsAt(const Score& score, double beat) {
    return static_cast<std::int32_t>(score.secondsAt(beat) * 1000.0);
}

MusicItem ChartDeriver::derive(const SampleSong& song, const SongArranger::Song& arranged) {
    const Score& score = arranged.score;
    const auto& form = arranged.form;
    const std::map<double, Moment> moments = momentsOf(arranged, holdBeatsOf(song.density));
    Picker picker(score, song.density);

    // Section downbeats first, so nothing before them crowds them out; then every other moment in time order.
    for (const Section& section : form) {
        if (section.part == Part::Intro) continue;
        const double downbeat = static_cast<double>(section.firstBar) * score.beatsPerBar;
        const auto found = moments.find(std::round(downbeat * 96) / 96);
        if (found != moments.end()) picker.take(found->second, section.part, true);
    }
    for (const auto& [key, moment] : moments) {
        const Section* section = sectionAt(form, score, moment.beat);
        const bool downbeat = std::abs(moment.beat - static_cast<double>(section->firstBar) * score.beatsPerBar) < 1e-9;
        if (!downbeat) picker.take(moment, section->part, false);
    }
    std::sort(picker.taken.begin(), picker.taken.end(), [](const Taken& a, const Taken& b) { return a.start < b.start; });

    MusicItem level;
    level.id = song.id;
    level.title = song.title;
    bool doubleHold = false;
    for (const Taken& circle : picker.taken) {
        if (circle.held) {
            // A dense chart alternates single and double held notes.
            addHeldNote(level, circle, song.density == ChartDensity::Dense && doubleHold);
            doubleHold = !doubleHold;
            continue;
        }
        level.beatList.push_back(circle.start);
        if (circle.doubled) level.beatList.push_back(circle.start);
        level.base1List.push_back(circle.start);
    }
    addSectionMarks(level, score, form);

    std::int32_t last = level.beatList.empty() ? 0 : level.beatList.back();
    for (const auto* holds : {&level.longBeatList, &level.doubleLongBeatList}) {
        if (!holds->empty()) last = std::max(last, holds->back());
    }
    const auto audioMs = static_cast<std::int32_t>(score.seconds() * 1000);
    level.endTime = std::min(last + 2000, audioMs);
    return level;
}

}  // namespace beatfall
