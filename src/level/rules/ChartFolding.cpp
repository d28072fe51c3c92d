#include "level/rules/ChartFolding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "level/rules/ChartImportError.h"

namespace beatfall {
namespace {

// One moment of the level: what the chord of equal starts became.
struct Moment {
    std::int32_t start = 0;
    std::int32_t end = 0;  // a held note's; its start for taps
    bool held = false;
    bool twice = false;  // two circles at once
};

class Folder {
public:
    Folder(std::optional<std::int32_t> audioMs) : audioMs_(audioMs) {}

    void take(const std::vector<ImportedChart::Note>& notes) {
        std::vector<ImportedChart::Note> chord;
        for (const ImportedChart::Note& note : notes) {
            if (!fitsTheSong(note)) {
                ++result.folded;
                continue;
            }
            if (!chord.empty() && chord.front().startMs != note.startMs) {
                addChord(chord);
                chord.clear();
            }
            chord.push_back(note);
        }
        if (!chord.empty()) addChord(chord);
    }

    std::vector<Moment> moments;
    ChartFolding::Folded result;

private:
    bool fitsTheSong(const ImportedChart::Note& note) const {
        return note.startMs >= 0 && (!audioMs_ || note.startMs < *audioMs_);
    }

    std::int32_t endOf(const ImportedChart::Note& note) const {
        std::int32_t end = note.endMs.value_or(note.startMs);
        if (audioMs_) end = std::min(end, *audioMs_);
        return end;
    }

    void addChord(const std::vector<ImportedChart::Note>& chord) {
        Moment moment{chord.front().startMs, chord.front().startMs};
        int held = 0;
        std::int32_t earliestEnd = std::numeric_limits<std::int32_t>::max();
        for (const ImportedChart::Note& note : chord) {
            if (endOf(note) - note.startMs < ChartFolding::kShortestHoldMs) continue;
            ++held;
            earliestEnd = std::min(earliestEnd, endOf(note));
        }
        // A chord with held notes is held (its taps merge into it); a double held note ends with its shorter one.
        moment.held = held > 0;
        if (moment.held) moment.end = earliestEnd;
        moment.twice = moment.held ? held >= 2 : chord.size() >= 2;
        result.folded += static_cast<int>(chord.size()) - (moment.twice ? 2 : 1);
        if (!moments.empty()) makeRoomFor(moment.start);
        moments.push_back(moment);
    }

    // Nothing may start while a held note is down: the held note lets go before.
    void makeRoomFor(std::int32_t start) {
        Moment& last = moments.back();
        if (!last.held || start >= last.end + ChartFolding::kReleaseGapMs) return;
        ++result.folded;
        last.end = start - ChartFolding::kReleaseGapMs;
        if (last.end - last.start >= ChartFolding::kShortestHoldMs) return;
        last.held = false;
        last.end = last.start;
    }

    std::optional<std::int32_t> audioMs_;
};

void fillLists(const std::vector<Moment>& moments, ChartFolding::Folded& folded) {
    MusicItem& level = folded.level;
    for (const Moment& moment : moments) {
        if (moment.held) {
            auto& list = moment.twice ? level.doubleLongBeatList : level.longBeatList;
            list.insert(list.end(), {moment.start, moment.end});
            ++folded.holds;
            continue;
        }
        level.beatList.push_back(moment.start);
        if (moment.twice) level.beatList.push_back(moment.start);
        level.base1List.push_back(moment.start);
        ++(moment.twice ? folded.doubles : folded.taps);
    }
}

// Up to four beats before the first note, those that fall within the song.
std::vector<std::int32_t> countIn(std::int32_t firstNote, double beatMs) {
    std::vector<std::int32_t> beats;
    if (beatMs <= 0) return beats;
    for (int k = ChartFolding::kCountInBeats; k >= 1; --k) {
        const double at = firstNote - k * beatMs;
        if (at >= 0) beats.push_back(static_cast<std::int32_t>(std::floor(at)));
    }
    return beats;
}

}  // namespace

ChartFolding::Folded ChartFolding::fold(const ImportedChart& chart, std::optional<std::int32_t> audioMs) {
    Folder folder(audioMs);
    folder.take(chart.notes);
    if (folder.moments.empty()) throw ChartImportError("no note of the chart falls within its song");
    Folded folded = std::move(folder.result);
    fillLists(folder.moments, folded);
    // A tap must come before the end, a held note may end on it.
    std::int32_t last = 0;
    std::int32_t earliestEnd = 0;
    for (const Moment& moment : folder.moments) {
        last = std::max(last, moment.end);
        earliestEnd = std::max(earliestEnd, moment.held ? moment.end : moment.start + 1);
    }
    folded.level.endTime = last + kEndMarginMs;
    if (audioMs) folded.level.endTime = std::max(std::min(folded.level.endTime, *audioMs), earliestEnd);
    folded.level.primarryStarterBeat = countIn(folder.moments.front().start, chart.beatMs);
    return folded;
}

}  // namespace beatfall
