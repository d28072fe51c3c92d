/*
 * Renders a level's timing lists into a song that follows its play. The length is settled first,
 * then the color changes divide the song into sections, each with its own chord from Harmony. Pad,
 * beats, held notes and count-in are mixed into one buffer in turn, and the peak is scaled once at
 * the end, so the gains here set only the balance between layers. The preview is a faded clip from
 * the middle of a finished song.
 */
#include "synth/SongSynthesizer.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "synth/Harmony.h"
#include "synth/Instruments.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

// Mix levels before normalisation: the beats lead, the held notes sing over a quiet pad.
constexpr float kickGain = 0.45f;
constexpr float pluckGain = 0.5f;
constexpr float heldGain = 0.3f;
constexpr float padGain = 0.04f;
constexpr float countInGain = 0.5f;
constexpr float lastCountInGain = 0.9f;
constexpr float secondaryCountInGain = 0.28f;
constexpr double countInFrequency = 1320;
constexpr double lastCountInFrequency = 1760;
constexpr double secondaryCountInFrequency = 990;

constexpr double slowColorFade = 1.4;
constexpr double fastColorFade = 0.05;
constexpr double padOpening = 1.0;
constexpr double songClosing = 1.5;
constexpr double previewFadeIn = 1.0;
constexpr double previewFadeOut = 2.0;

// The arpeggio the beats walk through, as indexes into the chord's tones, an octave up.
constexpr std::array<int, 4> arpeggio{0, 1, 2, 1};
constexpr int octave = 12;

// Searches the whole list, so the moments need not be in order.
std::int32_t lastOf(const std::vector<std::int32_t>& list) {
    return list.empty() ? 0 : *std::max_element(list.begin(), list.end());
}

bool sounds(std::int32_t moment, const char* listName) {
    if (moment >= 0) return true;
    Log::warning("a moment of ", listName, " is before the song starts (", moment, " ms); it is left silent");
    return false;
}

struct ColorChange {
    std::int32_t moment;
    double fade;
};

// Negative moments are dropped and the rest sorted by time. The same result feeds both the pad and
// the Harmony, which keeps their section numbers in step. At equal moments the slow change stays
// ahead of the fast one.
std::vector<ColorChange> colorChangesOf(const MusicItem& level) {
    std::vector<ColorChange> changes;
    for (const auto moment : level.changeColorSlowList) changes.push_back({moment, slowColorFade});
    for (const auto moment : level.changeColorFastList) changes.push_back({moment, fastColorFade});
    std::erase_if(changes, [](const ColorChange& change) { return change.moment < 0; });
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ColorChange& a, const ColorChange& b) { return a.moment < b.moment; });
    return changes;
}

// N changes make N + 1 sections. Each section begins where the one before starts to fade out, and
// fades in over the same number of frames, so neighbouring chords crossfade: changes at 4000 and
// 9000 ms give sections starting at 0, 4000 and 9000 ms.
void renderPad(StereoBuffer& song, const std::vector<ColorChange>& changes) {
    std::size_t first = 0;
    std::size_t fadeIn = song.framesIn(padOpening);
    for (std::size_t section = 0; section <= changes.size(); ++section) {
        Instruments::PadSection part{Harmony::chordOf(section), first, fadeIn, 0, 0};
        if (section < changes.size()) {
            part.end = song.frameAtMilliseconds(changes[section].moment);
            part.fadeOutFrames = std::max<std::size_t>(song.framesIn(changes[section].fade), 1);
        } else {
            // The closing fade is capped at the song's length; otherwise the unsigned subtraction
            // below would wrap around for a very short song.
            part.fadeOutFrames = std::min(song.framesIn(songClosing), song.frameCount());
            part.end = song.frameCount() - part.fadeOutFrames;
        }
        Instruments::pad(song, part, padGain);
        first = part.end;
        fadeIn = part.fadeOutFrames;
    }
}

// The step counts the beats sounded since the current section began. It picks the arpeggio tone,
// the accent and the side of the stereo field, and returns to 0 when the chord changes, so each
// new chord opens on its first tone with a full accent.
void renderBeats(StereoBuffer& song, const Harmony& harmony, const std::vector<std::int32_t>& beats) {
    std::size_t section = 0;
    std::size_t step = 0;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const std::int32_t moment = beats[i];
        // Two equal entries in a row are one double beat: one stronger strike with two notes.
        const bool isDouble = i + 1 < beats.size() && beats[i + 1] == moment;
        // The twin entry is consumed before the silence check, so a double beat before the start
        // is skipped whole with one warning. Three equal entries make a double beat followed by a
        // single one.
        if (isDouble) ++i;
        if (!sounds(moment, "beatList")) continue;
        if (harmony.sectionAt(moment) != section) {
            section = harmony.sectionAt(moment);
            step = 0;
        }
        const auto& chord = Harmony::chordOf(section);
        const std::size_t frame = song.frameAtMilliseconds(moment);
        const float accent = step % arpeggio.size() == 0 ? 1.0f : 0.8f;
        const float pan = step % 2 == 0 ? -0.15f : 0.15f;
        if (isDouble) {
            // Each of the two notes is softer than an accented single pluck (0.4 against 0.5),
            // while the shared kick is stronger (0.54 against 0.45).
            Instruments::pluck(song, frame, Harmony::frequencyOf(chord.tones[0] + octave), pluckGain * 0.8f, -0.3f);
            Instruments::pluck(song, frame, Harmony::frequencyOf(chord.tones[2] + octave), pluckGain * 0.8f, 0.3f);
            Instruments::kick(song, frame, kickGain * 1.2f);
        } else {
            const int note = chord.tones[static_cast<std::size_t>(arpeggio[step % arpeggio.size()])] + octave;
            Instruments::pluck(song, frame, Harmony::frequencyOf(note), pluckGain * accent, pan);
            Instruments::kick(song, frame, kickGain * accent);
        }
        ++step;
    }
}

// The list holds start and end moments in turn. A pair that starts before the song or has no
// positive length is skipped without disturbing the pairs after it.
void renderHeldNotes(StereoBuffer& song, const Harmony& harmony, const std::vector<std::int32_t>& pairs, bool isDouble,
                     const char* listName) {
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const std::int32_t start = pairs[i];
        const std::int32_t end = pairs[i + 1];
        if (!sounds(start, listName)) continue;
        if (end <= start) {
            Log::warning("a held note of ", listName, " ends (", end, " ms) before it starts (", start,
                         " ms); it is left silent");
            continue;
        }
        // The chord is taken at the press and kept for the whole hold, even when a color change
        // falls inside it.
        const auto& chord = harmony.chordAt(start);
        const std::size_t first = song.frameAtMilliseconds(start);
        const std::size_t last = song.frameAtMilliseconds(end);
        // The press is struck like a beat; the tone then carries the hold.
        std::vector<std::pair<int, float>> voices{{chord.tones[2] + octave, 0.0f}};
        if (isDouble) voices = {{chord.tones[0] + octave, -0.35f}, {chord.tones[2] + octave, 0.35f}};
        for (const auto& [note, pan] : voices) {
            Instruments::pluck(song, first, Harmony::frequencyOf(note), pluckGain * 0.6f, pan);
            Instruments::heldTone(song, first, last, Harmony::frequencyOf(note), heldGain, pan);
        }
        // One kick for each press, outside the voice loop, so a double hold does not strike twice.
        Instruments::kick(song, first, kickGain * 0.7f);
    }
    if (pairs.size() % 2 != 0) Log::warning(listName, " ends with a start that has no end; that note is left silent");
}

void renderCountIn(StereoBuffer& song, const MusicItem& level) {
    const auto& primary = level.primarryStarterBeat;
    for (std::size_t i = 0; i < primary.size(); ++i) {
        if (!sounds(primary[i], "primarryStarterBeat")) continue;
        // The accent goes to the final entry by position in the list, not to the latest moment.
        const bool isLast = i + 1 == primary.size();
        Instruments::woodblock(song, song.frameAtMilliseconds(primary[i]),
                               isLast ? lastCountInFrequency : countInFrequency,
                               isLast ? lastCountInGain : countInGain);
    }
    for (const auto moment : level.secondryStarterBeat) {
        if (!sounds(moment, "secondryStarterBeat")) continue;
        Instruments::woodblock(song, song.frameAtMilliseconds(moment), secondaryCountInFrequency, secondaryCountInGain);
    }
}

}  // namespace

// The song lasts until the latest of the end time and all listed moments, plus the tail. A level
// with nothing after 0 still gets the tail alone. Held note ends count too, as they share the
// lists with the starts.
std::int64_t SongSynthesizer::songMillisecondsOf(const MusicItem& level) {
    std::int64_t last = level.endTime;
    for (const auto* list :
         {&level.beatList, &level.longBeatList, &level.doubleLongBeatList, &level.primarryStarterBeat,
          &level.secondryStarterBeat, &level.changeColorSlowList, &level.changeColorFastList}) {
        last = std::max<std::int64_t>(last, lastOf(*list));
    }
    const std::int64_t length = std::max<std::int64_t>(last, 0) + tailMilliseconds;
    if (length > longestSongMilliseconds) {
        throw SynthError("the level would make a song of " + std::to_string(length / 1000) +
                         " s; the longest allowed is " + std::to_string(longestSongMilliseconds / 1000) + " s");
    }
    return length;
}

StereoBuffer SongSynthesizer::render(const MusicItem& level) {
    // Comes before the buffer is made, so a level that is too long throws without allocating its
    // audio.
    const std::int64_t length = songMillisecondsOf(level);
    StereoBuffer song = StereoBuffer::lasting(sampleRate, length);
    const auto changes = colorChangesOf(level);
    std::vector<std::int32_t> changeMoments;
    for (const auto& change : changes) changeMoments.push_back(change.moment);
    const Harmony harmony(changeMoments);

    renderPad(song, changes);
    renderBeats(song, harmony, level.beatList);
    renderHeldNotes(song, harmony, level.longBeatList, false, "longBeatList");
    renderHeldNotes(song, harmony, level.doubleLongBeatList, true, "doubleLongBeatList");
    renderCountIn(song, level);
    song.scaleToPeak(peakLevel);
    return song;
}

StereoBuffer SongSynthesizer::preview(const StereoBuffer& song) {
    // A song shorter than the preview is used whole, which also keeps the centring subtraction
    // from going below zero.
    const std::size_t frames = std::min(song.framesIn(previewSeconds), song.frameCount());
    StereoBuffer clip = song.excerpt((song.frameCount() - frames) / 2, frames);
    // Each fade takes at most a quarter of the clip, so the two cannot meet: a 6 s clip fades in
    // over 1 s and out over 1.5 s.
    clip.fadeIn(std::min(previewFadeIn, clip.seconds() / 4));
    clip.fadeOut(std::min(previewFadeOut, clip.seconds() / 4));
    return clip;
}

}  // namespace beatfall
