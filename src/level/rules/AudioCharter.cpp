/*
 * Turns the loudness frames, onsets and beats measured from a song into a sorted list of notes on
 * four columns. Charter cuts the song into sections, picks onsets in each section on its own, then
 * sorts all picks by time and turns them into taps, doubles or holds. That last pass comes after
 * the sort because a hold's length depends on the next note, and the accent level on the picks of
 * the whole song. The helpers step through time by the features' frameMs, so it must be above zero
 * for their loops to end.
 */
#include "level/rules/AudioCharter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "level/rules/ChartImportError.h"

namespace beatfall {
namespace {

// Below this part of the song's usual loudness the music rests.
constexpr float kRestPart = 0.08f;
// An accent strikes this many times harder than the song's usual strike.
constexpr double kAccentRise = 1.8;
// A held sound stays above this part of its peak.
constexpr float kSustainPart = 0.55f;
// An onset this close to a beat is the beat's sound.
constexpr double kBeatReachMs = 45;
// The beat is steady where its gaps in a section differ from their mean by no more than this part of it.
constexpr double kSteadyPart = 0.06;

// A stretch of the song from startMs up to, but not including, endMs, so an onset on a border is a
// candidate in one section only. Sections cut by plain time have no beats and are not steady.
struct Section {
    double startMs = 0;
    double endMs = 0;
    bool steady = false;
    std::vector<double> beats;
};

// An onset chosen or considered for a note: strength comes with the onset, rise is measured here
// from the loudness around it.
struct Pick {
    double ms = 0;
    double rise = 0;
    double strength = 0;
};

// Holds the features by reference, so they must outlive it; chart() uses it as a temporary within
// one call.
class Charter {
public:
    explicit Charter(const SoundFeatures& features) : features_(features) {
        usual_ = usualLoudness();
    }

    std::vector<ImportedChart::Note> notes() {
        std::vector<Pick> picks;
        for (const Section& section : sections()) {
            std::vector<Pick> chosen = pickIn(section);
            picks.insert(picks.end(), chosen.begin(), chosen.end());
        }
        // pickIn returns beat onsets first and then the others by strength, so its picks are not
        // in time order; notesOf needs them so to find each note's next one.
        std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.ms < b.ms; });
        return notesOf(picks);
    }

private:
    // Times outside the recording read as silence, which lets the callers look past either end of
    // the song without checks.
    float loudnessAt(double ms) const {
        const auto frame = static_cast<std::ptrdiff_t>(ms / features_.frameMs);
        if (frame < 0 || frame >= static_cast<std::ptrdiff_t>(features_.loudness.size())) return 0;
        return features_.loudness[static_cast<std::size_t>(frame)];
    }

    float peakIn(double fromMs, double toMs) const {
        float peak = 0;
        for (double ms = fromMs; ms < toMs; ms += features_.frameMs) peak = std::max(peak, loudnessAt(ms));
        return peak;
    }

    double meanIn(double fromMs, double toMs) const {
        double sum = 0;
        int count = 0;
        for (double ms = fromMs; ms < toMs; ms += features_.frameMs, ++count) sum += loudnessAt(ms);
        return count == 0 ? 0 : sum / count;
    }

    // The median loudness of the frames that sound at all.
    float usualLoudness() const {
        std::vector<float> sounding;
        for (const float frame : features_.loudness) {
            if (frame > 1e-4f) sounding.push_back(frame);
        }
        if (sounding.empty()) return 0;
        // Only the middle element has to be in place, so a full sort is not needed; with an even
        // count this is the upper of the two middle values.
        std::nth_element(sounding.begin(), sounding.begin() + static_cast<std::ptrdiff_t>(sounding.size() / 2),
                         sounding.end());
        return sounding[sounding.size() / 2];
    }

    // How much louder the song is just after the onset than just before it.
    double riseAt(double ms) const { return std::max(0.0, peakIn(ms, ms + 60) - meanIn(ms - 60, ms)); }

    // Looks only ahead, since an onset's sound follows it: with a usual loudness of 0.5, a peak
    // under 0.04 in the next 100 ms is a rest.
    bool rests(double ms) const { return peakIn(ms, ms + 100) < kRestPart * usual_; }

    std::vector<Section> sections() const {
        std::vector<Section> result;
        const std::vector<double>& beats = features_.beatMs;
        // Beats are used only when they fill two sections, 32 of them; with fewer, the song is cut
        // by time.
        if (beats.size() >= 2 * static_cast<std::size_t>(AudioCharter::kSectionBeats)) {
            const auto span = static_cast<std::size_t>(AudioCharter::kSectionBeats);
            for (std::size_t first = 0; first < beats.size(); first += span) {
                Section section;
                // The first section also takes in what sounds before the first beat, and the last
                // runs on to the song's end. 40 beats give sections of 16, 16 and 8.
                section.startMs = first == 0 ? 0 : beats[first];
                const std::size_t last = std::min(first + span, beats.size());
                section.endMs = last == beats.size() ? features_.lengthMs : beats[last];
                section.beats.assign(beats.begin() + static_cast<std::ptrdiff_t>(first),
                                     beats.begin() + static_cast<std::ptrdiff_t>(last));
                section.steady = isSteady(section.beats);
                result.push_back(std::move(section));
            }
            return result;
        }
        for (double start = 0; start < features_.lengthMs; start += AudioCharter::kPlainSectionMs) {
            result.push_back(Section{start, std::min(features_.lengthMs, start + AudioCharter::kPlainSectionMs), false, {}});
        }
        return result;
    }

    // Compares each gap with the mean gap: at 500 ms a beat, gaps from 470 to 530 ms pass. Fewer
    // than four beats are too few to judge, and the check also keeps the division from a zero
    // count.
    static bool isSteady(const std::vector<double>& beats) {
        if (beats.size() < 4) return false;
        const double mean = (beats.back() - beats.front()) / static_cast<double>(beats.size() - 1);
        for (std::size_t i = 1; i < beats.size(); ++i) {
            if (std::abs(beats[i] - beats[i - 1] - mean) > kSteadyPart * mean) return false;
        }
        return true;
    }

    // The onset closest to the beat within reach, or nothing; of two equally close, the one listed
    // first stays.
    std::optional<Pick> onsetNear(double ms) const {
        std::optional<Pick> nearest;
        for (const SoundFeatures::Onset& onset : features_.onsets) {
            if (std::abs(onset.ms - ms) > kBeatReachMs) continue;
            if (!nearest || std::abs(onset.ms - ms) < std::abs(nearest->ms - ms)) {
                nearest = Pick{onset.ms, riseAt(onset.ms), onset.strength};
            }
        }
        return nearest;
    }

    // The section's notes: one on each onset it has, up to the most a second, the beat's onsets first where it is steady, then the
    // strongest onsets; none where the music rests.
    std::vector<Pick> pickIn(const Section& section) const {
        std::vector<Pick> candidates;
        for (const SoundFeatures::Onset& onset : features_.onsets) {
            if (onset.ms < section.startMs || onset.ms >= section.endMs || rests(onset.ms)) continue;
            candidates.push_back({onset.ms, riseAt(onset.ms), onset.strength});
        }
        const double seconds = (section.endMs - section.startMs) / 1000;
        // A section of 8 seconds asks for at most 24 notes; with 10 sounding onsets it asks for
        // 10.
        const auto wanted = std::min(
            candidates.size(),
            static_cast<std::size_t>(std::lround(AudioCharter::kMostNotesPerSecond * seconds)));

        std::vector<Pick> chosen;
        // Also keeps an onset already taken for a beat from being chosen again below, as its
        // distance to itself is 0.
        const auto fits = [&chosen](const Pick& pick) {
            return std::none_of(chosen.begin(), chosen.end(),
                                [&pick](const Pick& other) { return std::abs(other.ms - pick.ms) < AudioCharter::kShortestGapMs; });
        };
        if (section.steady) {
            for (const double beat : section.beats) {
                const std::optional<Pick> onset = onsetNear(beat);
                if (onset && !rests(onset->ms) && chosen.size() < wanted && fits(*onset)) chosen.push_back(*onset);
            }
        }
        // Weighs strength by rise, so an onset that adds no loudness goes last however strong it
        // was marked.
        std::sort(candidates.begin(), candidates.end(),
                  [](const Pick& a, const Pick& b) { return a.strength * a.rise > b.strength * b.rise; });
        for (const Pick& candidate : candidates) {
            if (chosen.size() >= wanted) break;
            if (fits(candidate)) chosen.push_back(candidate);
        }
        return chosen;
    }

    // The median rise, which a few very loud strikes hardly move; 0 when there are no picks.
    double usualRise(const std::vector<Pick>& picks) const {
        std::vector<double> rises;
        for (const Pick& pick : picks) rises.push_back(pick.rise);
        if (rises.empty()) return 0;
        std::nth_element(rises.begin(), rises.begin() + static_cast<std::ptrdiff_t>(rises.size() / 2), rises.end());
        return rises[rises.size() / 2];
    }

    // Where the note's sound falls under its held part, if that is long enough before the next note to hold.
    std::optional<double> sustainEnd(double ms, double nextMs) const {
        const float peak = peakIn(ms, ms + 60);
        // Leaves two shortest gaps, 240 ms, free before the next note. For a note at 1000 and the
        // next at 1600 the search stops near 1360, too short to hold, so it stays a tap.
        const double latest = nextMs - 2 * AudioCharter::kShortestGapMs;
        double end = ms + 60;
        while (end < latest && loudnessAt(end) >= kSustainPart * peak) end += features_.frameMs;
        if (end - ms < AudioCharter::kShortestHoldMs) return std::nullopt;
        return end;
    }

    std::vector<ImportedChart::Note> notesOf(const std::vector<Pick>& picks) const {
        const double accent = kAccentRise * usualRise(picks);
        std::vector<ImportedChart::Note> notes;
        int column = 0;
        for (std::size_t i = 0; i < picks.size(); ++i) {
            const auto start = static_cast<std::int32_t>(std::lround(picks[i].ms));
            // The last note may hold towards the end of the song.
            const double next = i + 1 < picks.size() ? picks[i + 1].ms : features_.lengthMs;
            ImportedChart::Note note{start, std::nullopt, column};
            // Accents are tested first, so a double is not held. When the usual rise is 0 there is
            // nothing to compare with, and no note counts as an accent.
            if (picks[i].rise > accent && accent > 0) {
                notes.push_back(note);
                // The double's second note has the same start, two columns on: from column 3 the
                // pair is 3 and 1, and the next note goes to 0.
                note.column = (column + 2) % 4;
            } else if (const std::optional<double> end = sustainEnd(picks[i].ms, next)) {
                note.endMs = static_cast<std::int32_t>(std::lround(*end));
            }
            notes.push_back(note);
            column = (column + 1) % 4;
        }
        return notes;
    }

    const SoundFeatures& features_;
    float usual_ = 0;
};

}  // namespace

ImportedChart AudioCharter::chart(const SoundFeatures& features, std::string title) {
    ImportedChart chart;
    chart.title = std::move(title);
    chart.notes = Charter(features).notes();
    if (chart.notes.empty()) throw ChartImportError("no sound in it to chart (is it silent?)");
    // 120 beats a minute give 500 ms; 0 stands for no known tempo.
    chart.beatMs = features.beatsPerMinute > 0 ? 60000 / features.beatsPerMinute : 0;
    return chart;
}

}  // namespace beatfall
