#pragma once

namespace beatfall {

// The count-in circle over the field before a step's song: while it shows, a tap on an empty lane is no error.
// It goes the song's pitch-shortened vanish time after the last count-in beat.
struct CountIn {
    static constexpr float kVanishSeconds = 0.4F;
};

}  // namespace beatfall
