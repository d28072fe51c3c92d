/*
 * Checks and sorts the song's timing once, on construction, and then answers each question by
 * walking those lists, with nothing cached between calls. The time of a beat is the sum of its
 * tempo segments, less the beats lost in warps, plus the pauses reached so far. Fake sections take
 * no part in that sum; they only decide whether a note is skipped.
 */
#include "level/rules/StepManiaTiming.h"

#include <algorithm>
#include <string>

#include "level/rules/ChartImportError.h"

namespace beatfall {
namespace {

// Stable, so of two changes on one beat the later in the file comes last. For tempos that one
// holds, as the first then spans no beats.
void sortByBeat(std::vector<StepManiaTiming::Change>& changes) {
    std::stable_sort(
        changes.begin(), changes.end(),
        [](const StepManiaTiming::Change& a, const StepManiaTiming::Change& b) { return a.beat < b.beat; });
}

void requireNotNegative(const std::vector<StepManiaTiming::Change>& changes, const char* name) {
    for (const auto& change : changes) {
        if (change.value < 0) {
            throw ChartImportError(std::string(name) + " at beat " + std::to_string(change.beat) +
                                   " is negative: a clock that runs back cannot be played");
        }
    }
}

// The section holds its first beat but not its end: one of 4 beats at beat 8 covers 8 and leaves
// 12 to be played. The tolerance keeps a rounding error in a beat, such as a third of one, from
// putting it on the wrong side of an edge.
bool inSection(const std::vector<StepManiaTiming::Change>& sections, double beat) {
    constexpr double kSameBeat = 1e-9;
    return std::any_of(sections.begin(), sections.end(), [&](const StepManiaTiming::Change& section) {
        return beat >= section.beat - kSameBeat && beat < section.beat + section.value - kSameBeat;
    });
}

}  // namespace

StepManiaTiming::StepManiaTiming(Sections sections) : sections_(std::move(sections)) {
    if (sections_.bpms.empty()) throw ChartImportError("the song has no tempo (#BPMS)");
    for (const Change& bpm : sections_.bpms) {
        if (bpm.value <= 0) {
            throw ChartImportError("the tempo at beat " + std::to_string(bpm.beat) + " is " +
                                   std::to_string(bpm.value) +
                                   " beats a minute: a tempo of 0 or less (an older way to write a warp) is not read");
        }
    }
    requireNotNegative(sections_.stops, "the stop");
    requireNotNegative(sections_.delays, "the delay");
    requireNotNegative(sections_.warps, "the warp");
    requireNotNegative(sections_.fakes, "the fake section");
    // Fakes stay in file order, because inSection tests each section on its own. The walk over
    // warps and the tempo segments do depend on the order.
    for (auto* changes : {&sections_.bpms, &sections_.stops, &sections_.delays, &sections_.warps}) sortByBeat(*changes);
}

double StepManiaTiming::warpedBeatsBefore(double from, double to) const {
    // Overlapping warps count their common beats once: walk them in order and skip what an earlier one covered.
    double warped = 0;
    // For warps of 4 beats at beat 4 and at beat 6, the first covers 4 to 8 and the second adds
    // only 8 to 10, so 6 beats are warped, not 8. Starting from the segment's edge also splits a
    // warp that spans a tempo change between the two tempos.
    double coveredTo = from;
    for (const Change& warp : sections_.warps) {
        const double start = std::max(warp.beat, coveredTo);
        const double end = std::min(warp.beat + warp.value, to);
        if (end > start) {
            warped += end - start;
            coveredTo = end;
        }
    }
    return warped;
}

double StepManiaTiming::secondsAt(double beat) const {
    double seconds = -sections_.offsetSeconds;
    const auto& bpms = sections_.bpms;
    // Until the second tempo the first holds, from beat 0 (where any chart that plays has it).
    if (beat < 0) seconds += beat * 60.0 / bpms.front().value;
    // With 120 beats a minute from beat 0 and 60 from beat 4, beat 6 is at 4 * 0.5 + 2 * 1 = 4
    // seconds, before offset and pauses.
    for (std::size_t i = 0; i < bpms.size(); ++i) {
        const double segmentStart = i == 0 ? 0.0 : bpms[i].beat;
        const double segmentEnd = i + 1 < bpms.size() ? bpms[i + 1].beat : beat;
        const double to = std::min(segmentEnd, beat);
        if (to <= segmentStart) continue;
        const double beats = to - segmentStart - warpedBeatsBefore(segmentStart, to);
        seconds += beats * 60.0 / bpms[i].value;
    }
    // A stop waits after the notes of its beat, a delay before them.
    for (const Change& stop : sections_.stops) {
        // A pause counts in full even when its beat lies in a warp.
        if (stop.beat < beat) seconds += stop.value;
    }
    for (const Change& delay : sections_.delays) {
        if (delay.beat <= beat) seconds += delay.value;
    }
    return seconds;
}

// Relies on the sorted tempos: the last one at or before the beat wins, and a beat ahead of them
// all takes the first.
double StepManiaTiming::secondsPerBeatAt(double beat) const {
    double bpm = sections_.bpms.front().value;
    for (const Change& change : sections_.bpms) {
        if (change.beat <= beat) bpm = change.value;
    }
    return 60.0 / bpm;
}

bool StepManiaTiming::isSkipped(double beat) const {
    return inSection(sections_.warps, beat) || inSection(sections_.fakes, beat);
}

}  // namespace beatfall
