#pragma once

#include <filesystem>
#include <vector>

#include "common/LoudnessMeter.h"
#include "engine/audio/Mp3Encoder.h"

namespace beatfall {

// Masters a finished mix into the MP3 the player hears, so every song, preview and piece of menu music plays at one
// loudness: −14 LUFS integrated with true peaks at most −1 dBTP, as measured on the encoded MP3 itself (the encoder
// moves both a little). A mix duller than the reference game music gets a high shelf until its share of energy
// above 6 kHz reaches the reference's; peaks the loudness would push past the ceiling go through the limiter.
class SongMaster {
public:
    static constexpr double targetLufs = -14;
    static constexpr double truePeakCeilingDbtp = -1;
    // Within this of the target the loudness is left as it is.
    static constexpr double loudnessToleranceLu = 0.2;
    // Measured on Debian's planetblupi-music-ogg (its 10 tracks of upbeat game music, GPL-3+): the mean share of
    // energy above 2 kHz and above 6 kHz. bench_songs measures it again where the package is installed.
    static constexpr double referenceShareAbove2k = 0.109;
    static constexpr double referenceShareAbove6k = 0.0218;
    static constexpr double shelfCornerHz = 3000;
    static constexpr double largestShelfDb = 9;

    struct Result {
        std::vector<unsigned char> mp3;
        LoudnessMeter::Reading reading;  // of the decoded MP3
        double shelfDb = 0;
        int encodes = 0;
    };

    // `samples` interleaved as `format` says. Throws Mp3EncodeError or LoudnessError; silence is encoded as it is.
    static Result master(std::vector<float> samples, const Mp3Encoder::Format& format);
    // The same, written to `file` through a temporary name.
    static Result masterToFile(std::vector<float> samples, const Mp3Encoder::Format& format,
                               const std::filesystem::path& file);
    // The shelf gain (0 to `largestShelfDb`) that brings a mix's share above 6 kHz up to the reference's.
    static double shelfFor(const std::vector<float>& samples, int channels, int sampleRate);
};

}  // namespace beatfall
