/*
 * Checks a song's level text and its audio, and says in words what is wrong. levelOf turns
 * deciphering, parsing and playability problems into one exception type, ContentAnswerError, while
 * the two audio checks return text in which empty means no problem. lengthProblem works from a
 * level already read and a length in seconds that its caller must supply; audioProblem looks only
 * at the first bytes of the file.
 */
#include "catalogue/rules/SongFilesCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "catalogue/rules/ContentAnswerError.h"
#include "engine/RegularFile.h"
#include "engine/audio/Mp3Signature.h"
#include "level/rules/LevelFormatError.h"
#include "level/rules/LevelValidator.h"
#include "services/AndroidCaller.h"
#include "services/NativeModuleError.h"

namespace beatfall {
namespace {

std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "; ") + problem;
    return text;
}

}  // namespace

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
    if (const auto problems = LevelValidator::refusalsOf(level); !problems.empty()) {
        throw ContentAnswerError("the level cannot be played: " + joined(problems));
    }
    return level;
}

std::string SongFilesCheck::lengthProblem(const MusicItem& level, double audioSeconds) {
    // Truncated as the publisher measures it, so a beat it let through is never refused here.
    const auto audioMilliseconds = static_cast<std::int64_t>(std::max(audioSeconds, 0.0) * 1000.0);
    // Relies on beatList being in ascending order, so that back() is the last beat. Audio of
    // 61.2345 s counts as 61234 ms: a last beat at 61234 passes and one at 61235 is refused.
    if (!level.beatList.empty() && level.beatList.back() > audioMilliseconds) {
        return "the audio ends at " + std::to_string(audioMilliseconds) + " ms, before the level's last beat at " +
               std::to_string(level.beatList.back()) + " ms: it is cut short or not this level's song";
    }
    return joined(LevelValidator::refusalsOf(level, {}, audioSeconds));
}

std::string SongFilesCheck::audioProblem(const std::filesystem::path& file) {
    const RegularFile in = RegularFile::open(file, O_RDONLY);
    if (!in.isOpen()) return "cannot read " + file.string() + ": " + in.error();
    std::vector<unsigned char> start(Mp3Signature::kProbeBytes);
    const ssize_t got = ::pread(in.descriptor(), start.data(), start.size(), 0);
    if (got < 0) return "cannot read " + file.string();
    // A file shorter than the probe gives fewer bytes, so the buffer is cut to what was read and
    // the signature check sees no filler zeros. The negative result is handled first because this
    // cast would make it a huge size.
    start.resize(static_cast<std::size_t>(got));
    std::string problem = Mp3Signature::check(start);
    return problem.empty() ? problem : file.filename().string() + " is not MP3 audio: " + problem;
}

}  // namespace beatfall
