#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace beatfall {

class Mp3EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Encodes float PCM (interleaved, mono or stereo, samples in [-1, 1]) to MP3 with libmp3lame. The stream starts
// with a LAME tag carrying the encoder delay and padding, so a gapless decoder gives back exactly the frames that
// went in. Rates that MP3 cannot carry are resampled by LAME to the nearest one it can.
class Mp3Encoder {
public:
    struct Format {
        int channels = 2;
        int sampleRate = 44100;
        int bitrateKbps = 128;
    };

    // Throws Mp3EncodeError for a format LAME refuses or samples that do not make whole frames.
    static std::vector<unsigned char> encode(std::span<const float> samples, const Format& format);
    // Writes through a temporary name in the same folder, so that a failed run leaves no half-written file.
    static void encodeToFile(std::span<const float> samples, const Format& format, const std::filesystem::path& file);
    // Writes an encoded stream the same way.
    static void writeFile(std::span<const unsigned char> mp3, const std::filesystem::path& file);
};

}  // namespace beatfall
