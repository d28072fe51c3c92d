#pragma once

#include <filesystem>

#include "engine/audio/AudioClip.h"

namespace beatfall {

// Decodes the sound files players bring that are not MP3: Ogg Vorbis, FLAC, WAV (whatever libsndfile reads), told
// apart by their content, not their name. More than two channels are mixed down to stereo, as MP3 carries no more.
class SoundFileDecoder {
public:
    // The longest song decoded: a file that claims more is refused before its samples are held in memory.
    static constexpr double kLongestSeconds = 60 * 60;

    static AudioDecodeResult decode(const std::filesystem::path& file);
};

}  // namespace beatfall
