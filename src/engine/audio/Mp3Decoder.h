#pragma once

#include <filesystem>
#include <span>
#include <stop_token>
#include <string>

#include "engine/audio/AudioClip.h"

namespace beatfall {

// libmpg123 behind AudioClip's decode functions: float output at the stream's own rate and channels, gapless
// (encoder delay and padding removed) and scanned first, so that the clip's length is the exact encoded length.
class Mp3Decoder {
public:
    static AudioDecodeResult decodeFile(const std::filesystem::path& file, std::stop_token cancel);
    static AudioDecodeResult decodeMemory(std::span<const unsigned char> bytes, std::string name,
                                          std::stop_token cancel);
};

}  // namespace beatfall
