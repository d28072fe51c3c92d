#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace beatfall {

class AudioTranscodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the game's audio, MP3, of a song a player brings: an MP3 is kept byte for byte (once it is known to
// decode), anything else SoundFileDecoder reads is encoded once, so the game and the content tools go on playing
// and serving MP3 only.
class AudioTranscoder {
public:
    static constexpr int kBitrateKbps = 192;

    struct Mp3 {
        std::vector<unsigned char> bytes;
        double seconds = 0;
        bool transcoded = false;  // made from another format
    };

    // Throws AudioTranscodeError with the reason the file cannot be a song's audio.
    static Mp3 toMp3(const std::filesystem::path& file);
};

}  // namespace beatfall
