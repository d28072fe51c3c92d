#pragma once

#include <filesystem>
#include <span>
#include <stop_token>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mp3Reader.h"

namespace beatfall {

// libmpg123 behind AudioClip's decode functions: the whole stream read through an Mp3Reader (float output at the
// stream's own rate and channels, gapless and scanned first, so that the clip's length is the exact encoded length),
// or, for a song, the reader handed to an AudioStream that decodes it as it plays.
//
// Every read of the stream is counted against limits set by its size: a damaged stream that keeps the decoder
// searching (resyncing) through the same bytes, or one that takes far longer than its size needs, is refused
// with its reason, and so is a decode asked to stop, from inside whatever call of the decoder is reading.
class Mp3Decoder {
public:
    using Limits = Mp3ReadLimits;

    static AudioDecodeResult decodeFile(const std::filesystem::path& file, std::stop_token cancel);
    static AudioDecodeResult decodeFile(const std::filesystem::path& file, std::stop_token cancel, Limits limits);
    static AudioDecodeResult decodeMemory(std::span<const unsigned char> bytes, std::string name,
                                          std::stop_token cancel);
    static AudioDecodeResult decodeMemory(std::span<const unsigned char> bytes, std::string name,
                                          std::stop_token cancel, Limits limits);
    // Opens and checks the file, then streams it: the clip knows its exact length and format, and its samples are
    // decoded on a thread of their own as the clip plays. Waits until the first seconds are decoded.
    // `decodeFirst` decodes the whole stream once before, without keeping its samples: a file that does not decode
    // to its end is refused then, not while it plays.
    static AudioDecodeResult streamFile(const std::filesystem::path& file, std::stop_token cancel,
                                        bool decodeFirst = false);
    static AudioDecodeResult streamFile(const std::filesystem::path& file, std::stop_token cancel, Limits limits,
                                        bool decodeFirst = false);
};

}  // namespace beatfall
