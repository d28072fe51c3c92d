/*
 * Checks a song's fetched files before they are used. levelOf() works on text in memory and turns
 * deciphering and format errors into ContentAnswerError, while audioProblem() reads the start of a
 * file on disk and returns its finding as text.
 */
#include "catalogue/rules/SongFilesCheck.h"

#include <fstream>
#include <vector>

#include "catalogue/rules/ContentAnswerError.h"
#include "engine/audio/Mp3Signature.h"
#include "level/rules/LevelFormatError.h"
#include "services/AndroidCaller.h"
#include "services/NativeModuleError.h"

namespace beatfall {

MusicItem SongFilesCheck::levelOf(std::string_view cipherText) {
    std::string plain;
    try {
        plain = AndroidCaller::decrypt(cipherText);
    } catch (const NativeModuleError& error) {
        throw ContentAnswerError(std::string("the level file does not decipher: ") + error.what());
    }
    MusicItem level;
    try {
        level = MusicItem::fromJson(plain);
    } catch (const LevelFormatError& error) {
        throw ContentAnswerError(std::string("the level file is not a level: ") + error.what());
    }
    // Text can parse as a level and still leave this field empty, so it needs its own test.
    if (level.musicUrl.empty()) throw ContentAnswerError("the level file names no audio (its musicUrl is empty)");
    return level;
}

std::string SongFilesCheck::audioProblem(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file.string();
    std::vector<unsigned char> start(Mp3Signature::kProbeBytes);
    in.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()));
    // A file shorter than the probe fails the read but still delivers its bytes. Cutting the
    // buffer to gcount() keeps the zero padding out of the check.
    start.resize(static_cast<std::size_t>(in.gcount()));
    std::string problem = Mp3Signature::check(start);
    return problem.empty() ? problem : file.filename().string() + " is not MP3 audio: " + problem;
}

}  // namespace beatfall
