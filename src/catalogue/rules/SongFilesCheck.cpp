#include "catalogue/rules/SongFilesCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "catalogue/rules/ContentAnswerError.h"
#include "engine/RegularFile.h"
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
    if (level.musicUrl.empty()) throw ContentAnswerError("the level file names no audio (its musicUrl is empty)");
    return level;
}

std::string SongFilesCheck::audioProblem(const std::filesystem::path& file) {
    const RegularFile in = RegularFile::open(file, O_RDONLY);
    if (!in.isOpen()) return "cannot read " + file.string() + ": " + in.error();
    std::vector<unsigned char> start(Mp3Signature::kProbeBytes);
    const ssize_t got = ::pread(in.descriptor(), start.data(), start.size(), 0);
    if (got < 0) return "cannot read " + file.string();
    start.resize(static_cast<std::size_t>(got));
    std::string problem = Mp3Signature::check(start);
    return problem.empty() ? problem : file.filename().string() + " is not MP3 audio: " + problem;
}

}  // namespace beatfall
