#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stop_token>
#include <string>

#include "engine/audio/AudioClip.h"

namespace beatfall {

// libmpg123 behind AudioClip's decode functions: float output at the stream's own rate and channels, gapless
// (encoder delay and padding removed) and scanned first, so that the clip's length is the exact encoded length.
//
// Every read of the stream is counted against limits set by its size: a damaged stream that keeps the decoder
// searching (resyncing) through the same bytes, or one that takes far longer than its size needs, is refused
// with its reason, and so is a decode asked to stop, from inside whatever call of the decoder is reading.
class Mp3Decoder {
public:
    struct Limits {
        // A sound stream is read about four times over (the bounded scan, the format, mpg123's scan, the read).
        std::uint64_t readsPerByte = 32;
        std::uint64_t spareReadBytes = 1 << 20;
        // A 5 MB song decodes in well under a second optimised and in seconds under the sanitizers.
        double seconds = 10;
        double secondsPerMebibyte = 4;
    };

    static AudioDecodeResult decodeFile(const std::filesystem::path& file, std::stop_token cancel);
    static AudioDecodeResult decodeFile(const std::filesystem::path& file, std::stop_token cancel, Limits limits);
    static AudioDecodeResult decodeMemory(std::span<const unsigned char> bytes, std::string name,
                                          std::stop_token cancel);
    static AudioDecodeResult decodeMemory(std::span<const unsigned char> bytes, std::string name,
                                          std::stop_token cancel, Limits limits);
};

}  // namespace beatfall
