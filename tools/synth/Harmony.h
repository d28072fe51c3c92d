#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace beatfall {

// The song's chords: a loop in A minor that moves one chord at each colour change of the level, so the music
// changes key colour where the play field does. Notes are MIDI numbers (69 = A4 = 440 Hz).
class Harmony {
public:
    struct Chord {
        int bass;
        // Close voicing near middle C, voice-led from chord to chord.
        std::array<int, 3> tones;
    };

    // `changes`: the moments (ms) of every colour change, in any order.
    explicit Harmony(std::vector<std::int32_t> changes);

    // The section a moment falls in: 0 before the first change, then one more at each change.
    std::size_t sectionAt(std::int32_t milliseconds) const;
    const Chord& chordAt(std::int32_t milliseconds) const { return chordOf(sectionAt(milliseconds)); }
    const std::vector<std::int32_t>& changes() const { return changes_; }

    static const Chord& chordOf(std::size_t section);
    static double frequencyOf(int midiNote);

private:
    std::vector<std::int32_t> changes_;
};

}  // namespace beatfall
