#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "level/rules/MusicItem.h"

namespace beatfall {

// What a downloaded song must be before it takes the place of the one on the device: a level file that deciphers,
// parses and names its audio, and audio that begins like an MP3 (a captive portal's web page is not a song).
class SongFilesCheck {
public:
    // The level of an enciphered level file; throws ContentAnswerError saying why it is not one.
    static MusicItem levelOf(std::string_view cipherText);
    // Empty when the file begins like an MP3, otherwise why it is not one (a missing file included).
    static std::string audioProblem(const std::filesystem::path& file);
};

}  // namespace beatfall
