/*
 * Builds a Score from a PieceDesign. The design is checked first, both tunes are parsed, and one
 * BandParts then fills the score section by section, with formOf giving the bar where each starts.
 * Chords are looked up by bar modulo the length of the progression, while tunes are laid down a
 * whole pass at a time, which is why lineOf insists that the two lengths match. Length and fade
 * are set at the end, once the last bar is known.
 */
#include "synth/Arranger.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "synth/BandParts.h"
#include "synth/DrumGroove.h"
#include "synth/MelodyLine.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

// Factors on the parts' base velocities, not velocities themselves: comp starts from 72, so the
// cadence strikes at 75.6 before accents and rounding. Drums take an Intensity instead.
struct Dynamics {
    double band;  // chords, pad and bass
    double tune;  // the lead
};
constexpr Dynamics introDynamics{0.8, 0};
constexpr Dynamics themeDynamics{1.0, 1.0};
constexpr Dynamics variationDynamics{1.08, 1.05};
constexpr Dynamics cadenceDynamics{1.05, 1.0};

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
    // The negated range also refuses a NaN tempo, which fails both comparisons.
    if (!(design.beatsPerMinute >= 40 && design.beatsPerMinute <= 240)) {
        throw SynthError(what + "the tempo must be 40 to 240 beats a minute");
    }
}

MelodyLine lineOf(const PieceDesign& design, const std::string& text, const char* which) {
    MelodyLine line = MelodyLine::parse(text, design.beatsPerBar);
    // A phrase longer than one pass would run into the answer, which starts exactly passBars
    // later; a shorter one would leave bars without a tune.
    if (line.bars() != static_cast<int>(design.progression.size())) {
        throw SynthError("piece " + design.name + ": the " + which + " spans " + std::to_string(line.bars()) +
                         " bars, the progression " + std::to_string(design.progression.size()));
    }
    return line;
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

// arrange picks the sections by index, so their order matters. Four chords put the intro at bar 0,
// the theme at 2, the variation at 10 and the cadence at 14, 16 bars in all.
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
    score.voices = BandParts::voicesOf(design.band);
    BandParts writer(design, score);

    const auto form = formOf(design);
    const auto& progression = design.progression;
    const int passBars = static_cast<int>(progression.size());
    // Wraps round for the later passes. With a single chord the intro asks for bar -1, and -1 % 1
    // is still 0; check has already ruled out an empty progression, which would divide by zero.
    const auto chordAt = [&](int bar) { return progression[static_cast<std::size_t>(bar % passBars)]; };

    // Intro: the last two chords of the progression lead into its first.
    const Section& intro = form[0];
    for (int i = 0; i < intro.bars; ++i) {
        const int bar = intro.firstBar + i;
        const int root = chordAt(passBars - intro.bars + i);
        const int next = i + 1 < intro.bars ? chordAt(passBars - intro.bars + i + 1) : chordAt(0);
        writer.comp(bar, root, introDynamics.band);
        writer.pad(bar, root, introDynamics.band, design.beatsPerBar);
        writer.bass(bar, root, next, introDynamics.band);
        writer.drums(bar, DrumGroove::Intensity::Light, i + 1 == intro.bars);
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
        writer.comp(bar, root, dynamics.band);
        writer.pad(bar, root, dynamics.band, design.beatsPerBar);
        writer.bass(bar, root, next, dynamics.band);
        const bool sectionEnd = i + 1 == theme.bars || i + 1 == theme.bars + variation.bars;
        writer.drums(bar, inVariation ? DrumGroove::Intensity::Lively : DrumGroove::Intensity::Full, sectionEnd);
    }
    writer.crash(theme.firstBar);
    writer.crash(variation.firstBar);
    writer.tune(leadChannel, phrase.notes(), theme.firstBar, 0, 100 * themeDynamics.tune);
    writer.tune(leadChannel, answer.notes(), theme.firstBar + passBars, 0, 100 * themeDynamics.tune);
    writer.tune(variationChannel, BandParts::ornamented(phrase.notes()), variation.firstBar, 0, 104 * variationDynamics.tune);
    writer.tune(leadChannel, phrase.notes(), variation.firstBar, -2, 66);

    // Cadence: the closing chord, then the tonic held on into the tail while the audio fades.
    const Section& cadence = form[3];
    const int closing = cadenceRootOf(design.mode);
    const int beats = design.beatsPerBar;
    // Notes are measured in beats, so the tail is converted from seconds: with half-second beats,
    // a two-second tail adds 4 beats to the bar.
    const double held = beats + score.tailSeconds / score.beatSeconds();
    writer.comp(cadence.firstBar, closing, cadenceDynamics.band);
    writer.pad(cadence.firstBar, closing, cadenceDynamics.band, beats);
    writer.bass(cadence.firstBar, closing, 0, cadenceDynamics.band);
    writer.drums(cadence.firstBar, DrumGroove::Intensity::Full, true);
    const int last = cadence.firstBar + 1;
    const double end = writer.barStart(last);
    writer.chord(chordChannel, end, held, writer.chordKeys(0, BandParts::chordWindow), 80);
    // Writing the chord directly goes around the check inside pad(), so it is made here; otherwise
    // a band without a pad would get notes on a channel that voicesOf gives no voice.
    if (design.band.pad >= 0) writer.chord(padChannel, end, held, writer.chordKeys(0, BandParts::padWindow), 60);
    writer.note(bassChannel, end, held, BandParts::placeInWindow(writer.scale().keyOf(0), BandParts::bassWindow), 100);
    writer.note(Score::drumChannel, end, 1, DrumGroove::kick, 104);
    writer.crash(last);

    // The tune steps down to the tonic: a tone of the closing chord, the step above the tonic, the tonic.
    const int shift = meanDegree(phrase) >= 4 ? 7 : 0;
    // Degrees count from 0, with a chord's third and fifth 2 and 4 steps above its root. So 4 is
    // the root of the chord on 4, 3 is the fifth of the chord on 6 taken an octave down, and 5 is
    // the third of the chord on 3. In four beats with a shift of 7 the text reads 11:3 8:1,
    // exactly one bar.
    const int approach = closing == 4 ? 4 : closing == 6 ? 3 : 5;
    const MelodyLine closingTune = MelodyLine::parse(
        std::to_string(approach + shift) + ":" + std::to_string(beats - 1) + " " + std::to_string(1 + shift) + ":1",
        beats);
    writer.tune(leadChannel, closingTune.notes(), cadence.firstBar, 0, 100 * cadenceDynamics.tune);
    writer.note(leadChannel, end, held * 0.8, writer.scale().keyOf(shift), 96);

    score.lengthBeats = writer.barStart(last + 1);
    // The tail plus half a bar, but no more than a quarter of the piece, so that a short one is
    // not mostly fade.
    score.fadeSeconds = std::min(score.tailSeconds + score.secondsAt(beats) * 0.5, score.seconds() / 4);
    return score;
}

}  // namespace beatfall
