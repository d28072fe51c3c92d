#pragma once

#include <filesystem>
#include <string>

#include "synth/Score.h"
#include "synth/StereoBuffer.h"

namespace beatfall {

// Makes one piece of menu music: plays its score on the soundfont, fades its end, and masters it (SongMaster) to
// the loudness every song and piece shares, written as an MP3 (44.1 kHz stereo) through a temporary name.
class PieceJob {
public:
    static constexpr int bitrateKbps = 160;

    struct Result {
        double seconds = 0;
        double lufs = 0;        // integrated loudness of the MP3
        double truePeakDbtp = 0;
    };

    // Throws SynthError (unknown piece, unreadable soundfont, unwritable output) or Mp3EncodeError.
    static Result run(const std::string& piece, const std::filesystem::path& soundfont,
                      const std::filesystem::path& out);
    // The fades applied to a rendered score before it is mastered.
    static void fade(StereoBuffer& audio, const Score& score);
    // Masters the faded audio into `out`.
    static Result writeMastered(const StereoBuffer& audio, const std::filesystem::path& out);
};

}  // namespace beatfall
