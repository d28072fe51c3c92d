#include "synth/Arranger.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "synth/DrumGroove.h"
#include "synth/MelodyLine.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

constexpr int octave = 12;
// Where each part's chord tones are placed: the lowest key of a one-octave window.
constexpr int chordWindow = 55;
constexpr int padWindow = 48;
constexpr int bassWindow = 33;

struct Dynamics {
    double band;  // chords, pad and bass
    double tune;  // the lead
};
constexpr Dynamics introDynamics{0.8, 0};
constexpr Dynamics themeDynamics{1.0, 1.0};
constexpr Dynamics variationDynamics{1.08, 1.05};
constexpr Dynamics cadenceDynamics{1.05, 1.0};

int clampVelocity(double velocity) { return std::clamp(static_cast<int>(std::lround(velocity)), 1, 127); }

// The key of a pitch class within [low, low + 12).
int placeInWindow(int key, int low) {
    const int shift = ((key - low) % octave + octave) % octave;
    return low + shift;
}

class Writer {
public:
    Writer(const PieceDesign& design, Score& score)
        : design_(design), score_(score), scale_(design.tonicKey, design.mode) {}

    const MusicalScale& scale() const { return scale_; }
    int beatsPerBar() const { return design_.beatsPerBar; }
    double barStart(int bar) const { return static_cast<double>(bar) * design_.beatsPerBar; }

    void note(int channel, double beat, double beats, int key, double velocity) {
        score_.notes.push_back({beat, beats, channel, key, clampVelocity(velocity)});
    }

    std::vector<int> chordKeys(int root, int windowLow, bool seventh = false) const {
        std::vector<int> keys;
        for (const int degree : MusicalScale::chordDegrees(root, seventh)) {
            keys.push_back(placeInWindow(scale_.keyOf(degree), windowLow));
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    void chord(int channel, double beat, double beats, const std::vector<int>& keys, double velocity) {
        for (const int key : keys) note(channel, beat, beats, key, velocity);
    }

private:
    const PieceDesign& design_;
    Score& score_;
    MusicalScale scale_;
};

struct Slot {
    double beat;
    double beats;
};

std::vector<Slot> compingSlots(Comping comping, int beatsPerBar) {
    switch (comping) {
        case Comping::Strum: return {{0, 1}, {1, 0.5}, {1.5, 1}, {2.5, 0.5}, {3, 1}};
        case Comping::Offbeat: return {{0.5, 0.3}, {1.5, 0.3}, {2.5, 0.3}, {3.5, 0.3}};
        case Comping::WaltzBeats: return {{1, 0.8}, {2, 0.8}};
        case Comping::Block: return {{0, 2}, {2, 2}};
        case Comping::BossaNova: return {{0, 0.75}, {1, 0.5}, {1.5, 0.75}, {2.5, 0.5}, {3, 0.5}, {3.5, 0.5}};
        case Comping::Backbeat: return {{1, 0.6}, {3, 0.6}};
        case Comping::Arpeggio: break;
    }
    std::vector<Slot> slots;
    for (int half = 0; half < beatsPerBar * 2; ++half) slots.push_back({half * 0.5, 0.5});
    return slots;
}

void compBar(Writer& writer, const PieceDesign& design, int bar, int root, double dynamics) {
    const double start = writer.barStart(bar);
    const std::vector<int> keys = writer.chordKeys(root, chordWindow);
    const double velocity = 72 * dynamics;
    if (design.comping == Comping::Arpeggio) {
        // Up the chord to the octave and back down, one tone per eighth.
        const std::vector<int> walk{keys[0], keys[1], keys[2], keys[0] + octave, keys[2], keys[1]};
        const auto slots = compingSlots(design.comping, design.beatsPerBar);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            writer.note(Arranger::chordChannel, start + slots[i].beat, slots[i].beats * 1.5, walk[i % walk.size()],
                        velocity * (i == 0 ? 1.1 : 0.95));
        }
        return;
    }
    for (const Slot& slot : compingSlots(design.comping, design.beatsPerBar)) {
        const double accent = slot.beat == 0 ? 1.1 : 1.0;
        writer.chord(Arranger::chordChannel, start + slot.beat, slot.beats, keys, velocity * accent);
    }
}

void padBar(Writer& writer, const PieceDesign& design, int bar, int root, double dynamics, double beats) {
    if (design.band.pad < 0) return;
    writer.chord(Arranger::padChannel, writer.barStart(bar), beats, writer.chordKeys(root, padWindow), 56 * dynamics);
}

enum class BassRole { Root, Third, Fifth, Octave, Approach };
struct BassNote {
    double beat;
    double beats;
    BassRole role;
};

std::vector<BassNote> bassLine(Groove groove, int beatsPerBar) {
    using R = BassRole;
    switch (groove) {
        case Groove::Pop: return {{0, 1.5, R::Root}, {1.5, 0.5, R::Root}, {2, 1, R::Fifth}, {3, 1, R::Octave}};
        case Groove::HalfTime: return {{0, 2.5, R::Root}, {2.5, 1, R::Fifth}, {3.5, 0.5, R::Approach}};
        case Groove::FourOnFloor:
            return {{0.5, 0.4, R::Root}, {1.5, 0.4, R::Root}, {2.5, 0.4, R::Octave}, {3.5, 0.4, R::Fifth}};
        case Groove::Waltz: return {{0, 1, R::Root}};
        case Groove::Bossa: return {{0, 1.5, R::Root}, {1.5, 0.5, R::Fifth}, {2, 1.5, R::Fifth}, {3.5, 0.5, R::Root}};
        case Groove::Shuffle: return {{0, 1, R::Root}, {1, 1, R::Third}, {2, 1, R::Fifth}, {3, 1, R::Approach}};
        case Groove::March: return {{0, 1, R::Root}, {1, 1, R::Fifth}, {2, 1, R::Root}, {3, 1, R::Fifth}};
        case Groove::Island: return {{0, 1.5, R::Root}, {2, 0.5, R::Fifth}, {2.5, 0.5, R::Octave}, {3, 1, R::Fifth}};
        case Groove::Ballad: return {{0, 3, R::Root}, {3, 1, R::Fifth}};
    }
    return {{0, static_cast<double>(beatsPerBar), R::Root}};
}

int bassKey(const Writer& writer, BassRole role, int root, int nextRoot) {
    const int rootKey = placeInWindow(writer.scale().keyOf(root), bassWindow);
    switch (role) {
        case BassRole::Root: return rootKey;
        case BassRole::Third: return rootKey + (writer.scale().keyOf(root + 2) - writer.scale().keyOf(root));
        case BassRole::Fifth: return rootKey + (writer.scale().keyOf(root + 4) - writer.scale().keyOf(root));
        case BassRole::Octave: return rootKey + octave;
        case BassRole::Approach:
            // A semitone below the next bar's root leads into it.
            return placeInWindow(writer.scale().keyOf(nextRoot), bassWindow + 1) - 1;
    }
    return rootKey;
}

void bassBar(Writer& writer, const PieceDesign& design, int bar, int root, int nextRoot, double dynamics) {
    const double start = writer.barStart(bar);
    for (const BassNote& note : bassLine(design.groove, design.beatsPerBar)) {
        const double accent = note.beat == 0 ? 1.08 : 0.95;
        writer.note(Arranger::bassChannel, start + note.beat, note.beats * 0.95,
                    bassKey(writer, note.role, root, nextRoot), 96 * dynamics * accent);
    }
}

void drumBar(Writer& writer, const PieceDesign& design, int bar, DrumGroove::Intensity intensity, bool fill) {
    const auto hits = fill ? DrumGroove::barWithFill(design.groove, intensity, design.beatsPerBar, bar)
                           : DrumGroove::bar(design.groove, intensity, design.beatsPerBar, bar);
    for (const auto& hit : hits) {
        writer.note(Score::drumChannel, writer.barStart(bar) + hit.beat, 0.25, hit.key, hit.velocity);
    }
}

void crash(Writer& writer, int bar) {
    writer.note(Score::drumChannel, writer.barStart(bar), 1, DrumGroove::crash, 100);
}

void tune(Writer& writer, int channel, const std::vector<MelodyLine::Note>& notes, int firstBar, int shift,
          double velocity) {
    const double start = writer.barStart(firstBar);
    for (const auto& note : notes) {
        if (note.rest) continue;
        // Downbeats lean a little; each note is let go just before the next begins.
        const bool downbeat = std::fmod(note.beat, writer.beatsPerBar()) < 1e-9;
        writer.note(channel, start + note.beat, note.beats * 0.92,
                    writer.scale().keyOf(note.degree + shift, note.alteration), velocity * (downbeat ? 1.08 : 1.0));
    }
}

// The tune with a passing note in every third it leaps over on a note of a beat or longer.
std::vector<MelodyLine::Note> ornamented(const std::vector<MelodyLine::Note>& notes) {
    std::vector<MelodyLine::Note> result;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto& note = notes[i];
        const bool next = i + 1 < notes.size() && !notes[i + 1].rest && !note.rest;
        if (next && std::abs(notes[i + 1].degree - note.degree) == 2 && note.beats >= 1 && note.alteration == 0) {
            const double half = note.beats / 2;
            result.push_back({note.beat, half, note.degree, 0, false});
            result.push_back({note.beat + half, half, (note.degree + notes[i + 1].degree) / 2, 0, false});
        } else {
            result.push_back(note);
        }
    }
    return result;
}

double meanDegree(const MelodyLine& line) {
    double sum = 0;
    const auto notes = line.sounding();
    for (const auto& note : notes) sum += note.degree;
    return notes.empty() ? 0 : sum / static_cast<double>(notes.size());
}

void check(const PieceDesign& design) {
    const std::string what = "piece " + design.name + ": ";
    if (design.progression.empty()) throw SynthError(what + "has no chord progression");
    if (design.beatsPerBar < 2 || design.beatsPerBar > 7) throw SynthError(what + "a bar needs 2 to 7 beats");
    if (!(design.beatsPerMinute >= 40 && design.beatsPerMinute <= 240)) {
        throw SynthError(what + "the tempo must be 40 to 240 beats a minute");
    }
}

MelodyLine lineOf(const PieceDesign& design, const std::string& text, const char* which) {
    MelodyLine line = MelodyLine::parse(text, design.beatsPerBar);
    if (line.bars() != static_cast<int>(design.progression.size())) {
        throw SynthError("piece " + design.name + ": the " + which + " spans " + std::to_string(line.bars()) +
                         " bars, the progression " + std::to_string(design.progression.size()));
    }
    return line;
}

std::vector<ScoreVoice> voicesOf(const Band& band) {
    std::vector<ScoreVoice> voices{
        {Arranger::leadChannel, 0, band.lead, 112, 60, 50, 10},
        {Arranger::variationChannel, 0, band.variationLead, 104, 72, 60, 10},
        {Arranger::chordChannel, 0, band.chords, 88, 40, 45, 20},
        {Arranger::bassChannel, 0, band.bass, 108, 64, 12, 0},
        {Score::drumChannel, Score::drumBank, band.drumKit, 100, 64, 30, 0},
    };
    if (band.pad >= 0) voices.push_back({Arranger::padChannel, 0, band.pad, 70, 88, 70, 40});
    return voices;
}

}  // namespace

int Arranger::cadenceRootOf(Mode mode) {
    switch (mode) {
        case Mode::Major:
        case Mode::HarmonicMinor: return 4;
        case Mode::Minor:
        case Mode::Mixolydian: return 6;  // the flat seventh's chord, the modal close
        case Mode::Dorian: return 3;      // the major subdominant that colours the mode
    }
    return 4;
}

std::vector<Arranger::Section> Arranger::formOf(const PieceDesign& design) {
    const int passBars = static_cast<int>(design.progression.size());
    return {{"intro", 0, introBars},
            {"theme", introBars, 2 * passBars},
            {"variation", introBars + 2 * passBars, passBars},
            {"cadence", introBars + 3 * passBars, cadenceBars}};
}

Score Arranger::arrange(const PieceDesign& design) {
    check(design);
    const MelodyLine phrase = lineOf(design, design.phrase, "phrase");
    const MelodyLine answer = lineOf(design, design.answer, "answer");
    Score score;
    score.name = design.name;
    score.beatsPerMinute = design.beatsPerMinute;
    score.beatsPerBar = design.beatsPerBar;
    score.voices = voicesOf(design.band);
    Writer writer(design, score);

    const auto form = formOf(design);
    const auto& progression = design.progression;
    const int passBars = static_cast<int>(progression.size());
    const auto chordAt = [&](int bar) { return progression[static_cast<std::size_t>(bar % passBars)]; };

    // Intro: the last two chords of the progression lead into its first.
    const Section& intro = form[0];
    for (int i = 0; i < intro.bars; ++i) {
        const int bar = intro.firstBar + i;
        const int root = chordAt(passBars - intro.bars + i);
        const int next = i + 1 < intro.bars ? chordAt(passBars - intro.bars + i + 1) : chordAt(0);
        compBar(writer, design, bar, root, introDynamics.band);
        padBar(writer, design, bar, root, introDynamics.band, design.beatsPerBar);
        bassBar(writer, design, bar, root, next, introDynamics.band);
        drumBar(writer, design, bar, DrumGroove::Intensity::Light, i + 1 == intro.bars);
    }

    // Theme and variation over the progression.
    const Section& theme = form[1];
    const Section& variation = form[2];
    for (int i = 0; i < theme.bars + variation.bars; ++i) {
        const int bar = theme.firstBar + i;
        const bool inVariation = i >= theme.bars;
        const Dynamics dynamics = inVariation ? variationDynamics : themeDynamics;
        const int root = chordAt(i);
        const int next = chordAt(i + 1);
        compBar(writer, design, bar, root, dynamics.band);
        padBar(writer, design, bar, root, dynamics.band, design.beatsPerBar);
        bassBar(writer, design, bar, root, next, dynamics.band);
        const bool sectionEnd = i + 1 == theme.bars || i + 1 == theme.bars + variation.bars;
        drumBar(writer, design, bar, inVariation ? DrumGroove::Intensity::Lively : DrumGroove::Intensity::Full,
                sectionEnd);
    }
    crash(writer, theme.firstBar);
    crash(writer, variation.firstBar);
    tune(writer, leadChannel, phrase.notes(), theme.firstBar, 0, 100 * themeDynamics.tune);
    tune(writer, leadChannel, answer.notes(), theme.firstBar + passBars, 0, 100 * themeDynamics.tune);
    tune(writer, variationChannel, ornamented(phrase.notes()), variation.firstBar, 0, 104 * variationDynamics.tune);
    tune(writer, leadChannel, phrase.notes(), variation.firstBar, -2, 66);

    // Cadence: the closing chord, then the tonic held on into the tail while the audio fades.
    const Section& cadence = form[3];
    const int closing = cadenceRootOf(design.mode);
    const int beats = design.beatsPerBar;
    const double held = beats + score.tailSeconds / score.beatSeconds();
    compBar(writer, design, cadence.firstBar, closing, cadenceDynamics.band);
    padBar(writer, design, cadence.firstBar, closing, cadenceDynamics.band, beats);
    bassBar(writer, design, cadence.firstBar, closing, 0, cadenceDynamics.band);
    drumBar(writer, design, cadence.firstBar, DrumGroove::Intensity::Full, true);
    const int last = cadence.firstBar + 1;
    const double end = writer.barStart(last);
    writer.chord(chordChannel, end, held, writer.chordKeys(0, chordWindow), 80);
    if (design.band.pad >= 0) writer.chord(padChannel, end, held, writer.chordKeys(0, padWindow), 60);
    writer.note(bassChannel, end, held, placeInWindow(writer.scale().keyOf(0), bassWindow), 100);
    writer.note(Score::drumChannel, end, 1, DrumGroove::kick, 104);
    crash(writer, last);

    // The tune steps down to the tonic: a tone of the closing chord, the step above the tonic, the tonic.
    const int shift = meanDegree(phrase) >= 4 ? 7 : 0;
    const int approach = closing == 4 ? 4 : closing == 6 ? 3 : 5;
    const MelodyLine closingTune = MelodyLine::parse(
        std::to_string(approach + shift) + ":" + std::to_string(beats - 1) + " " + std::to_string(1 + shift) + ":1",
        beats);
    tune(writer, leadChannel, closingTune.notes(), cadence.firstBar, 0, 100 * cadenceDynamics.tune);
    writer.note(leadChannel, end, held * 0.8, writer.scale().keyOf(shift), 96);

    score.lengthBeats = writer.barStart(last + 1);
    score.fadeSeconds = std::min(score.tailSeconds + score.secondsAt(beats) * 0.5, score.seconds() / 4);
    return score;
}

}  // namespace beatfall
