/*
 * Turns bars, chord roots and tunes into timed notes in the score. The comping and bass styles are
 * small tables of beats within a bar; the part methods add the bar's start, resolve chord tones
 * through the scale and hand the result to note(), the one place that appends to the score. Notes
 * therefore lie in the order of the calls, not of time. Chord tones are folded into a fixed octave
 * per part, which keeps the parts in their own registers whatever the root.
 */
#include "synth/BandParts.h"

#include <algorithm>
#include <cmath>

namespace beatfall {
namespace {

constexpr int octave = 12;

// Rounds before clamping: a variation chord on the first beat is 72 * 1.08 * 1.1 = 85.5, stored as
// 86. The floor of 1 keeps a very soft note from becoming velocity 0.
int clampVelocity(double velocity) { return std::clamp(static_cast<int>(std::lround(velocity)), 1, 127); }

struct Slot {
    double beat;
    double beats;
};

// Beats count from the start of the bar. The arpeggio alone leaves the switch and is built from
// the metre, two slots a beat, so three beats give six.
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

// A bass pattern names chord tones rather than keys, so one table serves every chord; bassKey
// turns the role into a key.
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
        // Off the beat throughout, between the kicks that this groove has on every beat.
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

// Only the root is folded into the window; the third and fifth are added as intervals, so they
// stay above it. In C major the chord on G has its root at 43 and its fifth at 50, where folding
// the D by itself would give 38, below the root.
int bassKey(const MusicalScale& scale, BassRole role, int root, int nextRoot) {
    const int rootKey = BandParts::placeInWindow(scale.keyOf(root), BandParts::bassWindow);
    switch (role) {
        case BassRole::Root: return rootKey;
        case BassRole::Third: return rootKey + (scale.keyOf(root + 2) - scale.keyOf(root));
        case BassRole::Fifth: return rootKey + (scale.keyOf(root + 4) - scale.keyOf(root));
        case BassRole::Octave: return rootKey + octave;
        // The window starts one key higher to make up for the semitone taken off: a next root of A
        // lands on 45 and gives 44, while the plain window would give 32, under the bass range.
        case BassRole::Approach:
            // A semitone below the next bar's root leads into it.
            return BandParts::placeInWindow(scale.keyOf(nextRoot), BandParts::bassWindow + 1) - 1;
    }
    return rootKey;
}

}  // namespace

// The design and the score are held by reference, so both must outlive this object.
BandParts::BandParts(const PieceDesign& design, Score& score)
    : design_(design), score_(score), scale_(design.tonicKey, design.mode) {}

// The remainder of a negative number is negative in C++, hence the added octave: key 50 with low
// 55 gives -5, then 7, and so 62.
int BandParts::placeInWindow(int key, int low) {
    const int shift = ((key - low) % octave + octave) % octave;
    return low + shift;
}

void BandParts::note(int channel, double beat, double beats, int key, double velocity) {
    score_.notes.push_back({beat, beats, channel, key, clampVelocity(velocity)});
}

// Folding can turn the chord over, so the first key is the lowest but not always the root: C, E
// and G from 55 come out as 55, 60, 64. The arpeggio in comp needs this ascending order.
std::vector<int> BandParts::chordKeys(int root, int windowLow, bool seventh) const {
    std::vector<int> keys;
    for (const int degree : MusicalScale::chordDegrees(root, seventh)) {
        keys.push_back(placeInWindow(scale_.keyOf(degree), windowLow));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void BandParts::chord(int channel, double beat, double beats, const std::vector<int>& keys, double velocity) {
    for (const int key : keys) note(channel, beat, beats, key, velocity);
}

void BandParts::comp(int bar, int root, double dynamics) {
    const double start = barStart(bar);
    const std::vector<int> keys = chordKeys(root, chordWindow);
    const double velocity = 72 * dynamics;
    // The walk has six steps and needs the three keys of a plain triad. Three beats hold it
    // exactly once; in four beats it starts again on the seventh eighth.
    if (design_.comping == Comping::Arpeggio) {
        // Up the chord to the octave and back down, one tone per eighth.
        const std::vector<int> walk{keys[0], keys[1], keys[2], keys[0] + octave, keys[2], keys[1]};
        const auto slots = compingSlots(design_.comping, design_.beatsPerBar);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // Each tone lasts 0.75 beats though the next comes after 0.5, so neighbours ring into
            // each other.
            note(chordChannel, start + slots[i].beat, slots[i].beats * 1.5, walk[i % walk.size()],
                 velocity * (i == 0 ? 1.1 : 0.95));
        }
        return;
    }
    for (const Slot& slot : compingSlots(design_.comping, design_.beatsPerBar)) {
        const double accent = slot.beat == 0 ? 1.1 : 1.0;
        chord(chordChannel, start + slot.beat, slot.beats, keys, velocity * accent);
    }
}

void BandParts::pad(int bar, int root, double dynamics, double beats) {
    if (design_.band.pad < 0) return;
    chord(padChannel, barStart(bar), beats, chordKeys(root, padWindow), 56 * dynamics);
}

void BandParts::bass(int bar, int root, int nextRoot, double dynamics) {
    const double start = barStart(bar);
    for (const BassNote& bassNote : bassLine(design_.groove, design_.beatsPerBar)) {
        const double accent = bassNote.beat == 0 ? 1.08 : 0.95;
        note(bassChannel, start + bassNote.beat, bassNote.beats * 0.95, bassKey(scale_, bassNote.role, root, nextRoot),
             96 * dynamics * accent);
    }
}

// Hits are timed within their bar. The piece's own bar number is passed on because the bossa
// pattern alternates between even and odd bars.
void BandParts::drums(int bar, DrumGroove::Intensity intensity, bool fill) {
    const auto hits = fill ? DrumGroove::barWithFill(design_.groove, intensity, design_.beatsPerBar, bar)
                           : DrumGroove::bar(design_.groove, intensity, design_.beatsPerBar, bar);
    for (const auto& hit : hits) note(Score::drumChannel, barStart(bar) + hit.beat, 0.25, hit.key, hit.velocity);
}

void BandParts::crash(int bar) { note(Score::drumChannel, barStart(bar), 1, DrumGroove::crash, 100); }

void BandParts::tune(int channel, const std::vector<MelodyLine::Note>& notes, int firstBar, int shift,
                     double velocity) {
    const double start = barStart(firstBar);
    for (const auto& melodyNote : notes) {
        // Skipping a rest moves nothing, since each note carries its own beat.
        if (melodyNote.rest) continue;
        // Downbeats lean a little; each note is let go just before the next begins.
        const bool downbeat = std::fmod(melodyNote.beat, beatsPerBar()) < 1e-9;
        note(channel, start + melodyNote.beat, melodyNote.beats * 0.92,
             scale_.keyOf(melodyNote.degree + shift, melodyNote.alteration), velocity * (downbeat ? 1.08 : 1.0));
    }
}

std::vector<MelodyLine::Note> BandParts::ornamented(const std::vector<MelodyLine::Note>& notes) {
    std::vector<MelodyLine::Note> result;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto& note = notes[i];
        const bool next = i + 1 < notes.size() && !notes[i + 1].rest && !note.rest;
        // Two degrees apart in either direction is a third, so the sum of the degrees is even and
        // the halving below is exact: 2 to 4 passes through 3. A two-beat note becomes two of one
        // beat, leaving the tune's length unchanged. Testing next first keeps the index inside the
        // list, and an altered note is kept whole because both halves are written unaltered.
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

std::vector<ScoreVoice> BandParts::voicesOf(const Band& band) {
    std::vector<ScoreVoice> voices{
        {leadChannel, 0, band.lead, 112, 60, 50, 10},
        {variationChannel, 0, band.variationLead, 104, 72, 60, 10},
        {chordChannel, 0, band.chords, 88, 40, 45, 20},
        {bassChannel, 0, band.bass, 108, 64, 12, 0},
        {Score::drumChannel, Score::drumBank, band.drumKit, 100, 64, 30, 0},
    };
    if (band.pad >= 0) voices.push_back({padChannel, 0, band.pad, 70, 88, 70, 40});
    return voices;
}

}  // namespace beatfall
