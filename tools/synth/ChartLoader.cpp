#include "synth/ChartLoader.h"

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/TextFile.h"
#include "level/rules/LevelFormatError.h"
#include "level/rules/LevelTextParser.h"
#include "level/rules/LevelValidator.h"
#include "level/rules/MusicItemListData.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

std::string readText(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw SynthError("no chart file " + file.string());
    std::optional<std::string> text = TextFile::read(file);
    if (!text) throw SynthError("cannot read " + file.string());
    return *text;
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

MusicItem ChartLoader::load(std::string_view source, const Settings& settings) {
    if (source == tutorialName) return MusicItemListData::getTutorialMusic(settings);

    const std::filesystem::path file{std::string(source)};
    const std::string extension = lowerCase(file.extension().string());
    if (extension != ".json" && extension != ".txt") {
        throw SynthError("a chart is a .json level or a .txt chart, not " + file.string());
    }
    const std::string text = readText(file);
    MusicItem level;
    if (extension == ".txt") {
        level = fromTextChart(text, source);
    } else {
        try {
            level = MusicItem::fromJson(text);
        } catch (const LevelFormatError& error) {
            throw SynthError(file.string() + ": " + error.what());
        }
    }
    if (level.beatList.empty()) throw SynthError(file.string() + " has no beat");
    // Authors see what the game would stumble on; the song is still made from whatever can sound.
    for (const auto& problem : LevelValidator::problemsOf(level)) Log::warning(file.string(), ": ", problem);
    return level;
}

MusicItem ChartLoader::fromTextChart(const std::string& text, std::string_view source) {
    MusicItem level = LevelTextParser::parse(text);
    const auto endTime = LevelTextParser::endTimeFor(level);
    if (!endTime) throw SynthError(std::string(source) + " has no beat");
    level.endTime = *endTime;
    level.id = LevelTextParser::defaultId;
    level.title = std::string(LevelTextParser::defaultTitle);
    return level;
}

}  // namespace beatfall
