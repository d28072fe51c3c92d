#pragma once

#include <filesystem>
#include <string>

#include "synth/Score.h"
#include "synth/StereoBuffer.h"

namespace beatfall {

// Makes one piece of menu music: plays its score on the soundfont, brings it to the common loudness, fades its
// end and writes it as an MP3 (44.1 kHz stereo) through a temporary name.
class PieceJob {
public:
    // Loudness every piece is brought to (RMS of the whole, both channels), unless its peaks would pass
    // `peakLevel` first: the pieces follow one another in the menu at one volume.
    static constexpr float targetRms = 0.14f;
    static constexpr float peakLevel = 0.89f;
    static constexpr int bitrateKbps = 160;

    struct Result {
        double seconds = 0;
        double rms = 0;
        double peak = 0;
    };

    // Throws SynthError (unknown piece, unreadable soundfont, unwritable output) or Mp3EncodeError.
    static Result run(const std::string& piece, const std::filesystem::path& soundfont,
                      const std::filesystem::path& out);
    // The loudness and the fade applied to a rendered score.
    static void master(StereoBuffer& audio, const Score& score);
    static double rmsOf(const StereoBuffer& audio);
};

}  // namespace beatfall
