/*
 * Expands a song's short sketch into a full score. It first parses and checks the tunes and
 * progressions, then picks a form that suits the tempo, and then walks the sections in order,
 * writing chords, pad, bass, drums and tune through one BandParts object into the shared score.
 * The outro takes a path of its own that ends on a held tonic. Length and fade are set last, once
 * the final section is known.
 */
#include "samples/SongArranger.h"

#include <algorithm>

#include "synth/Arranger.h"
#include "synth/BandParts.h"
#include "synth/MelodyLine.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

using Part = SongArranger::Part;

// The band value goes to the accompaniment calls as their level around 1, while the tune value is
// a note velocity. The intro's tune is 0 because no tune is played there.
struct Dynamics {
    double band;
    double tune;
};
Dynamics dynamicsOf(Part part) {
    switch (part) {
        case Part::Intro: return {0.8, 0};
        case Part::Verse: return {0.92, 96};
        case Part::Chorus: return {1.05, 106};
        case Part::Bridge: return {0.85, 92};
        case Part::Outro: return {1.0, 96};
    }
    return {1, 96};
}

DrumGroove::Intensity drumsOf(Part part) {
    switch (part) {
        case Part::Chorus: return DrumGroove::Intensity::Lively;
        case Part::Verse:
        case Part::Outro: return DrumGroove::Intensity::Full;
        case Part::Intro:
        case Part::Bridge: return DrumGroove::Intensity::Light;
    }
    return DrumGroove::Intensity::Full;
}

MelodyLine lineOf(const SampleSong& song, const std::string& text, const char* which) {
    MelodyLine line = MelodyLine::parse(text, song.design.beatsPerBar);
    if (line.bars() != SongArranger::passBars) {
        // The answer is placed exactly passBars after the phrase, so a shorter line would leave a
        // gap and a longer one would run into the next.
        throw SynthError("song " + song.design.name + ": the " + which + " spans " + std::to_string(line.bars()) +
                         " bars, not " + std::to_string(SongArranger::passBars));
    }
    return line;
}

// The chord tone of `root` nearest to the tune's middle (degree 7), for the bridge's long notes.
int nearMiddle(int degree) {
    while (degree < 4) degree += 7;
    while (degree > 10) degree -= 7;
    // The range 4 to 10 is seven degrees wide, so each scale step has exactly one place in it: 2
    // becomes 9, 12 becomes 5 and 7 stays.
    return degree;
}

// One long note a bar, or two halves on every other bar: the bridge is where the player holds.
std::vector<MelodyLine::Note> bridgeTune(const std::vector<int>& progression, int bars, int beatsPerBar) {
    std::vector<MelodyLine::Note> notes;
    for (int bar = 0; bar < bars; ++bar) {
        const int root = progression[static_cast<std::size_t>(bar % SongArranger::passBars)];
        const double start = static_cast<double>(bar) * beatsPerBar;
        // With roots 5 and 3 in 4/4, bar 0 holds the third, 5 + 2 = 7, for four beats. Bar 1 plays
        // the fifth, 3 + 4 = 7, then the third, 3 + 2 = 5, for two beats each.
        if (bar % 2 == 0) {
            notes.push_back({start, static_cast<double>(beatsPerBar), nearMiddle(root + 2), 0, false});
        } else {
            const double half = beatsPerBar / 2.0;
            notes.push_back({start, half, nearMiddle(root + 4), 0, false});
            notes.push_back({start + half, half, nearMiddle(root + 2), 0, false});
        }
    }
    return notes;
}

// Estimates the length from the design alone, as no score exists yet when the form is chosen; the
// tail comes from a default Score. At 120 beats a minute, 54 bars of 4/4 take 108 seconds plus the
// tail.
double seconds(const SampleSong& song, int bars) {
    return bars * song.design.beatsPerBar * 60.0 / song.design.beatsPerMinute + Score{}.tailSeconds;
}

}  // namespace

std::string SongArranger::nameOf(Part part) {
    switch (part) {
        case Part::Intro: return "intro";
        case Part::Verse: return "verse";
        case Part::Chorus: return "chorus";
        case Part::Bridge: return "bridge";
        case Part::Outro: return "outro";
    }
    return "section";
}

std::vector<SongArranger::Section> SongArranger::formOf(const SampleSong& song) {
    using P = Part;
    // Ordered from longest to shortest, 54, 50, 38 and 34 bars, because the first one that fits is
    // taken. Verses and choruses need eight bars, one pass each for phrase and answer.
    const std::vector<std::vector<std::pair<P, int>>> forms{
        {{P::Intro, 4}, {P::Verse, 8}, {P::Chorus, 8}, {P::Verse, 8}, {P::Chorus, 8}, {P::Bridge, 8}, {P::Chorus, 8},
         {P::Outro, 2}},
        {{P::Intro, 4}, {P::Verse, 8}, {P::Chorus, 8}, {P::Verse, 8}, {P::Chorus, 8}, {P::Bridge, 4}, {P::Chorus, 8},
         {P::Outro, 2}},
        {{P::Intro, 4}, {P::Verse, 8}, {P::Chorus, 8}, {P::Bridge, 8}, {P::Chorus, 8}, {P::Outro, 2}},
        {{P::Intro, 4}, {P::Verse, 8}, {P::Chorus, 8}, {P::Bridge, 4}, {P::Chorus, 8}, {P::Outro, 2}},
    };
    for (std::size_t i = 0; i < forms.size(); ++i) {
        int bars = 0;
        for (const auto& [part, length] : forms[i]) bars += length;
        // The last form is accepted at any length, so even a very slow song gets one and the loop
        // returns before it runs out.
        if (seconds(song, bars) > longestSeconds && i + 1 < forms.size()) continue;
        std::vector<Section> form;
        int bar = 0;
        for (const auto& [part, length] : forms[i]) {
            // Records the channel that carries the section's tune; it has to agree with the
            // channels used in arrange.
            const int channel = part == P::Bridge ? BandParts::variationChannel : BandParts::leadChannel;
            form.push_back({part, bar, length, channel});
            bar += length;
        }
        return form;
    }
    return {};
}

SongArranger::Song SongArranger::arrange(const SampleSong& song) {
    const PieceDesign& design = song.design;
    const MelodyLine phrase = lineOf(song, design.phrase, "verse phrase");
    const MelodyLine answer = lineOf(song, design.answer, "verse answer");
    const MelodyLine chorusPhrase = lineOf(song, song.chorusPhrase, "chorus phrase");
    const MelodyLine chorusAnswer = lineOf(song, song.chorusAnswer, "chorus answer");
    // The loops below index the progressions modulo passBars without a further check, so a shorter
    // one would be read past its end.
    if (design.progression.size() != passBars || song.chorusProgression.size() != passBars ||
        song.bridgeProgression.size() != passBars) {
        throw SynthError("song " + design.name + ": every progression has " + std::to_string(passBars) + " chords");
    }

    Song result;
    Score& score = result.score;
    score.name = design.name;
    score.beatsPerMinute = design.beatsPerMinute;
    score.beatsPerBar = design.beatsPerBar;
    score.voices = BandParts::voicesOf(design.band);
    BandParts band(design, score);
    result.form = formOf(song);

    for (std::size_t s = 0; s < result.form.size(); ++s) {
        const Section& section = result.form[s];
        const Dynamics dynamics = dynamicsOf(section.part);
        if (section.part == Part::Outro) {
            const int closing = Arranger::cadenceRootOf(design.mode);
            const int beats = design.beatsPerBar;
            const int bar = section.firstBar;
            band.comp(bar, closing, dynamics.band);
            band.pad(bar, closing, dynamics.band, beats);
            band.bass(bar, closing, 0, dynamics.band);
            band.drums(bar, DrumGroove::Intensity::Full, true);
            // Picks a tone of the closing chord for the long note, an octave up. With closing root
            // 4 in 4/4 the line is 11 for three beats, then 8 for one, which steps down to the
            // tonic 7 on the next bar.
            const int approach = closing == 4 ? 4 : closing == 6 ? 3 : 5;
            const MelodyLine closingTune = MelodyLine::parse(
                std::to_string(approach + 7) + ":" + std::to_string(beats - 1) + " 8:1", beats);
            band.tune(BandParts::leadChannel, closingTune.notes(), bar, 0, dynamics.tune);
            // The tonic, held on into the tail while the audio fades.
            const double end = band.barStart(bar + 1);
            // One bar plus the tail converted to beats, so the chord rings until the audio ends.
            const double held = beats + score.tailSeconds / score.beatSeconds();
            band.chord(BandParts::chordChannel, end, held, band.chordKeys(0, BandParts::chordWindow), 80);
            // This chord is written straight to the pad channel, so a band without a pad, marked
            // by a negative program, must be skipped here.
            if (design.band.pad >= 0) {
                band.chord(BandParts::padChannel, end, held, band.chordKeys(0, BandParts::padWindow), 60);
            }
            band.note(BandParts::bassChannel, end, held,
                      BandParts::placeInWindow(band.scale().keyOf(0), BandParts::bassWindow), 100);
            band.note(Score::drumChannel, end, 1, DrumGroove::kick, 104);
            band.crash(bar + 1);
            band.note(BandParts::leadChannel, end, beats * 0.75, band.scale().keyOf(7), 96);
            continue;
        }
        const std::vector<int>& progression = section.part == Part::Chorus   ? song.chorusProgression
                                              : section.part == Part::Bridge ? song.bridgeProgression
                                                                             : design.progression;
        const int nextRoot = s + 1 < result.form.size() && result.form[s + 1].part == Part::Chorus
                                 ? song.chorusProgression[0]
                                 : design.progression[0];
        for (int i = 0; i < section.bars; ++i) {
            const int bar = section.firstBar + i;
            const int root = progression[static_cast<std::size_t>(i % passBars)];
            // Inside a section this is the following bar's root, wrapping to the first chord after
            // passBars. The last bar takes nextRoot.
            const int next = i + 1 < section.bars ? progression[static_cast<std::size_t>((i + 1) % passBars)] : nextRoot;
            band.comp(bar, root, dynamics.band);
            band.pad(bar, root, dynamics.band, design.beatsPerBar);
            band.bass(bar, root, next, dynamics.band);
            band.drums(bar, drumsOf(section.part), i + 1 == section.bars);
        }
        if (section.part != Part::Intro) band.crash(section.firstBar);
        switch (section.part) {
            case Part::Verse:
                band.tune(BandParts::leadChannel, phrase.notes(), section.firstBar, 0, dynamics.tune);
                band.tune(BandParts::leadChannel, answer.notes(), section.firstBar + passBars, 0, dynamics.tune);
                break;
            case Part::Chorus:
                // The second pass doubles the tune two scale steps lower, a third below (degree 7
                // becomes 5), and at velocity 58 it stays under the lead.
                for (const int shift : {0, -2}) {
                    const int channel = shift == 0 ? BandParts::leadChannel : BandParts::variationChannel;
                    const double velocity = shift == 0 ? dynamics.tune : 58;
                    band.tune(channel, chorusPhrase.notes(), section.firstBar, shift, velocity);
                    band.tune(channel, chorusAnswer.notes(), section.firstBar + passBars, shift, velocity);
                }
                break;
            case Part::Bridge:
                band.tune(BandParts::variationChannel,
                          bridgeTune(song.bridgeProgression, section.bars, design.beatsPerBar), section.firstBar, 0,
                          dynamics.tune);
                break;
            case Part::Intro:
            case Part::Outro: break;
        }
    }
    // The form is never empty, and its outro's second bar is the held tonic, so the score ends
    // after that bar.
    const Section& last = result.form.back();
    score.lengthBeats = band.barStart(last.firstBar + last.bars);
    // The fade covers the tail and half a bar before it, but at most a quarter of the piece.
    score.fadeSeconds = std::min(score.tailSeconds + score.secondsAt(design.beatsPerBar) * 0.5, score.seconds() / 4);
    return result;
}

}  // namespace beatfall
