/*
 * Writes three short pieces as scores, setting tempo, length, voices and notes by hand; no sound
 * is made here. Two helpers append the notes, one for chords and single keys and one for drum
 * strokes. Notes reach an instrument only through a channel number, so a channel that is played
 * needs an entry in the same score's voice list. Beats count from the start of the piece, and
 * notes may be appended in whatever order reads best, since the renderer sorts them.
 */
#include "synth/Jingles.h"

#include <initializer_list>

#include "synth/DrumGroove.h"

namespace beatfall {
namespace {

namespace gm {
// Program numbers count from 0, as MIDI sends them, so they are one below those in the usual
// General MIDI lists.
constexpr int glockenspiel = 9, timpani = 47, strings = 48, orchestraHit = 55, trumpet = 56, brass = 61;
constexpr int synthBass = 39, sawLead = 81, polySynth = 90;
}  // namespace gm

// A channel's name describes its part in the two fanfares; in fastPlay the first carries the saw
// lead and the second the synth chords.
constexpr int brassChannel = 0, stringChannel = 1, bellChannel = 2, bassChannel = 3, hitChannel = 4;

// Every key gets the same start, length and velocity, so several keys make a chord.
void add(Score& score, int channel, double beat, double beats, std::initializer_list<int> keys, int velocity) {
    for (const int key : keys) score.notes.push_back({beat, beats, channel, key, velocity});
}

void drum(Score& score, double beat, int key, int velocity) {
    // On the drum channel the key picks the drum, not a pitch.
    add(score, Score::drumChannel, beat, 0.25, {key}, velocity);
}

}  // namespace

// C major: a rising arpeggio to a held tonic chord with a cymbal.
Score Jingles::winning1() {
    Score score;
    score.name = "wining_1";
    score.beatsPerMinute = 132;
    score.lengthBeats = 4;
    score.tailSeconds = 1.4;
    score.fadeSeconds = 1.2;
    score.voices = {{brassChannel, 0, gm::trumpet, 110, 56, 50, 0},
                    {stringChannel, 0, gm::strings, 92, 76, 60, 20},
                    {bellChannel, 0, gm::glockenspiel, 84, 84, 60, 0},
                    {bassChannel, 0, gm::timpani, 100, 64, 30, 0},
                    {Score::drumChannel, Score::drumBank, 48, 100, 64, 40, 0}};
    // Four notes half a beat apart fill beats 0 to 2, so the last step leads straight into the
    // chord at beat 2. Each lasts 0.45 of a beat, which leaves a small gap before the next strike.
    const std::initializer_list<int> rise{67, 72, 76, 79};
    double beat = 0;
    for (const int key : rise) {
        add(score, brassChannel, beat, 0.45, {key}, 100);
        // The bells double the trumpet an octave higher.
        add(score, bellChannel, beat, 0.45, {key + 12}, 80);
        beat += 0.5;
    }
    add(score, brassChannel, 2, 2.5, {72, 76, 84}, 112);
    add(score, bellChannel, 2, 2, {96}, 90);
    add(score, stringChannel, 0, 2, {55, 60, 64}, 70);
    // This chord ends at beat 5, one beat past the length of 4. That beat lasts about 0.45 s at
    // this tempo and fits within the tail of 1.4 s.
    add(score, stringChannel, 2, 3, {48, 60, 64, 67, 72}, 92);
    add(score, bassChannel, 0, 0.5, {43}, 96);
    add(score, bassChannel, 2, 2, {36}, 110);
    drum(score, 0, DrumGroove::kick, 96);
    drum(score, 2, DrumGroove::kick, 110);
    drum(score, 2, DrumGroove::crash, 104);
    return score;
}

// D major: a triplet call on the dominant, a climb, and the tonic chord with an orchestra hit over a snare roll.
Score Jingles::winning2() {
    Score score;
    score.name = "wining_2";
    score.beatsPerMinute = 120;
    score.lengthBeats = 6;
    score.tailSeconds = 1.6;
    score.fadeSeconds = 1.4;
    score.voices = {
        {brassChannel, 0, gm::brass, 112, 56, 50, 10},     {stringChannel, 0, gm::strings, 96, 76, 60, 20},
        {bellChannel, 0, gm::glockenspiel, 84, 88, 60, 0}, {bassChannel, 0, gm::timpani, 104, 64, 30, 0},
        {hitChannel, 0, gm::orchestraHit, 96, 64, 50, 0},  {Score::drumChannel, Score::drumBank, 48, 100, 64, 40, 0}};
    // Thirds of a beat, each held for 0.3, so the repeated keys are let go before they are struck
    // again.
    for (const double at : {0.0, 1.0 / 3.0, 2.0 / 3.0}) add(score, brassChannel, at, 0.3, {69, 73}, 100);
    add(score, brassChannel, 1, 0.95, {74, 78}, 104);
    add(score, brassChannel, 2, 0.45, {78, 81}, 106);
    add(score, brassChannel, 2.5, 0.45, {81, 85}, 108);
    // Brass, strings, bells, orchestra hit, timpani, kick and crash all land on beat 3; moving the
    // climax means moving every one of them.
    add(score, brassChannel, 3, 3.5, {74, 78, 81, 86}, 116);
    add(score, bellChannel, 3, 0.5, {98}, 96);
    add(score, bellChannel, 3.5, 0.5, {93}, 86);
    add(score, bellChannel, 4, 2, {90}, 86);
    add(score, stringChannel, 0, 3, {57, 61, 64, 69}, 76);
    add(score, stringChannel, 3, 3.5, {50, 62, 66, 69, 74}, 96);
    add(score, hitChannel, 3, 1, {62, 66, 69}, 110);
    add(score, bassChannel, 0, 1, {45}, 96);
    add(score, bassChannel, 3, 3, {38}, 116);
    for (int sixteenth = 0; sixteenth < 4; ++sixteenth) {
        // The roll falls on beats 2, 2.25, 2.5 and 2.75 with velocities 70, 80, 90 and 100,
        // growing into the chord on beat 3.
        drum(score, 2 + sixteenth * 0.25, DrumGroove::snare, 70 + sixteenth * 10);
    }
    drum(score, 0, DrumGroove::kick, 96);
    drum(score, 3, DrumGroove::kick, 116);
    drum(score, 3, DrumGroove::crash, 112);
    return score;
}

// A minor at a racing tempo: sixteenth arpeggios over a four-on-the-floor beat, Am F C G, rising a step at the end.
Score Jingles::fastPlay() {
    Score score;
    score.name = "fast_play";
    score.beatsPerMinute = 180;
    // Four bars of four beats, about 5.3 s at this tempo; the loop below relies on both counts.
    score.lengthBeats = 16;
    score.tailSeconds = 0.5;
    score.fadeSeconds = 0.4;
    score.voices = {{brassChannel, 0, gm::sawLead, 100, 64, 30, 10},
                    {stringChannel, 0, gm::polySynth, 84, 44, 40, 30},
                    {bassChannel, 0, gm::synthBass, 104, 64, 10, 0},
                    {Score::drumChannel, Score::drumBank, 24, 100, 64, 20, 0}};
    // Row by row these match `roots`. The third chord has its G at the bottom, so the hand moves
    // only a little from chord to chord.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    const int roots[4] = {33, 29, 36, 31};
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * 4.0;
        const auto& chord = chords[bar];
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            // The three chord tones repeat in turn while the octave changes every six notes. In
            // the first bar, notes 0 to 5 start from 69, notes 6 to 11 from 81, and the last four
            // from 69 again.
            const int tone = chord[sixteenth % 3] + 12 * (1 + (sixteenth / 6) % 2);
            // The first of every four sixteenths falls on the beat and is accented.
            add(score, brassChannel, start + sixteenth * 0.25, 0.22, {tone}, sixteenth % 4 == 0 ? 104 : 84);
        }
        add(score, stringChannel, start, 3.9, {chord[0], chord[1], chord[2]}, 70);
        for (int eighth = 0; eighth < 8; ++eighth) {
            // The bass alternates between the root and its octave, 33 and 45 in the first bar.
            add(score, bassChannel, start + eighth * 0.5, 0.45, {roots[bar] + (eighth % 2) * 12}, 100);
        }
        for (int beat = 0; beat < 4; ++beat) {
            drum(score, start + beat, DrumGroove::kick, 108);
            // The open hat falls halfway between kicks.
            drum(score, start + beat + 0.5, DrumGroove::openHat, 72);
        }
        // The claps mark the second and fourth beats of the bar, the last one slightly harder.
        drum(score, start + 1, DrumGroove::clap, 92);
        drum(score, start + 3, DrumGroove::clap, 96);
    }
    drum(score, 0, DrumGroove::crash, 100);
    return score;
}

}  // namespace beatfall
