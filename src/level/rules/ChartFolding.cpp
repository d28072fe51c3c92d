#include "level/rules/ChartFolding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "level/rules/ChartImportError.h"

namespace beatfall {
namespace {

// One moment of the level: what the chord of equal starts became, at most two circles.
struct Moment {
    std::int32_t start = 0;
    std::int32_t end = 0;  // the held circles' end
    int held = 0;          // circles held: 1 a held note, 2 a double held note
    int taps = 0;          // circles tapped: 1 a tap, 2 a double beat
};

class Folder {
public:
    explicit Folder(std::optional<std::int32_t> audioMs) : audioMs_(audioMs) {}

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

    // Held notes first: two or more make a double held note to the shorter end; taps fill what is left of two.
    void addChord(const std::vector<ImportedChart::Note>& chord) {
        std::vector<std::int32_t> heldEnds;
        for (const ImportedChart::Note& note : chord) {
            if (endOf(note) - note.startMs >= ChartFolding::kShortestHoldMs) heldEnds.push_back(endOf(note));
        }
        Moment moment{chord.front().startMs, chord.front().startMs};
        moment.held = static_cast<int>(std::min<std::size_t>(heldEnds.size(), 2));
        if (moment.held > 0) moment.end = *std::min_element(heldEnds.begin(), heldEnds.end());
        moment.taps = static_cast<int>(std::min<std::size_t>(chord.size() - heldEnds.size(), 2 - moment.held));
        result.folded += static_cast<int>(chord.size()) - moment.held - moment.taps;
        if (moment.held > 0) makeRoomFor(moment);
        moments.push_back(moment);
    }

    // A list of held notes is read as (start, end) pairs in order: one may not start while the one before it in
    // its list is down. That one lets go kReleaseGapMs before, or becomes taps when that leaves it too short.
    void makeRoomFor(const Moment& next) {
        auto& last = lastHeld_[static_cast<std::size_t>(next.held - 1)];
        if (last && next.start < moments[*last].end + ChartFolding::kReleaseGapMs) {
            Moment& earlier = moments[*last];
            ++result.folded;
            earlier.end = next.start - ChartFolding::kReleaseGapMs;
            if (earlier.end - earlier.start < ChartFolding::kShortestHoldMs) {
                earlier.taps += earlier.held;
                earlier.held = 0;
                earlier.end = earlier.start;
            }
        }
        last = moments.size();
    }

    std::optional<std::int32_t> audioMs_;
    // The moment of the last held note of each list (single, double).
    std::array<std::optional<std::size_t>, 2> lastHeld_;
};

void fillLists(const std::vector<Moment>& moments, ChartFolding::Folded& folded) {
    MusicItem& level = folded.level;
    for (const Moment& moment : moments) {
        if (moment.held > 0) {
            auto& list = moment.held == 2 ? level.doubleLongBeatList : level.longBeatList;
            list.insert(list.end(), {moment.start, moment.end});
            ++folded.holds;
        }
        if (moment.taps == 0) continue;
        level.beatList.insert(level.beatList.end(), static_cast<std::size_t>(moment.taps), moment.start);
        level.base1List.push_back(moment.start);
        ++(moment.taps == 2 ? folded.doubles : folded.taps);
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
        if (moment.held > 0) earliestEnd = std::max(earliestEnd, moment.end);
        if (moment.taps > 0) earliestEnd = std::max(earliestEnd, moment.start + 1);
    }
    folded.level.endTime = last + kEndMarginMs;
    if (audioMs) folded.level.endTime = std::max(std::min(folded.level.endTime, *audioMs), earliestEnd);
    folded.level.primarryStarterBeat = countIn(folder.moments.front().start, chart.beatMs);
    return folded;
}

}  // namespace beatfall
