#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "level/rules/MusicItem.h"

namespace beatfall {

// What a downloaded song must be before it takes the place of the one on the device: a level file that deciphers,
// parses, names its audio and can be played, and audio that begins like an MP3 (a captive portal's web page is not
// a song), decodes to its end and holds every beat of its level.
class SongFilesCheck {
public:
    // The level of an enciphered level file; throws ContentAnswerError saying why it is not one or cannot be played.
    static MusicItem levelOf(std::string_view cipherText);
    // Empty when the file begins like an MP3, otherwise why it is not one (a missing file included).
    static std::string audioProblem(const std::filesystem::path& file);
    // Empty when audio of `audioSeconds` is this level's: every beat inside it (a song cut short on the way, or
    // another song, ends before its level's last beat) and the level's end playable with it.
    static std::string lengthProblem(const MusicItem& level, double audioSeconds);
};

}  // namespace beatfall
