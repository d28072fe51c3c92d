#include "synth/ChartLoader.h"

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "level/rules/LevelFile.h"
#include "level/rules/LevelFormatError.h"
#include "level/rules/LevelLength.h"
#include "level/rules/LevelValidator.h"
#include "level/rules/MusicItemListData.h"
#include "synth/SynthError.h"

namespace beatfall {

MusicItem ChartLoader::load(std::string_view source, const Settings& settings) {
    if (source == tutorialName) return MusicItemListData::getTutorialMusic(settings);

    const std::filesystem::path file{std::string(source)};
    LevelFile::Contents contents;
    try {
        contents = LevelFile::read(file);
    } catch (const LevelFormatError& error) {
        throw SynthError(error.what());
    }
    const MusicItem& level = contents.level;
    if (level.beatList.empty()) throw SynthError(file.string() + " has no beat");
    // A song is sized by the level's end: an end no song reaches is refused as the game refuses it.
    if (const auto length = LevelLength::problemOf(level)) throw SynthError(file.string() + ": " + *length);
    // Authors see what the game would stumble on; the song is still made from whatever can sound.
    for (const auto& problem : LevelValidator::problemsOf(level, contents.lines)) {
        Log::warning(file.string(), ": ", problem);
    }
    return level;
}

}  // namespace beatfall
