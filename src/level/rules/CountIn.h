#pragma once

namespace beatfall {

// The count-in circle over the field before a step's song: while it shows, a tap on an empty lane is no error.
// It goes the song's pitch-shortened vanish time after the last count-in beat.
struct CountIn {
    static constexpr float kVanishSeconds = 0.4F;

    // Game seconds from the last count-in beat until the circle has gone, at the song's pitch (in single
    // precision, as the circle's own timer has always run it).
    static constexpr float vanishSeconds(float pitch) { return kVanishSeconds / pitch; }
};

}  // namespace beatfall
