#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "level/rules/ChartLines.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

class Engine;

// How a play is opened straight from the program's start: the built-in tutorial, or (for autoplay) a level file.
class PlayOpening {
public:
    static constexpr const char* kTutorialLevelResource = "data/1";
    static constexpr const char* kTutorialAudioResource = "Musics/1";
    static constexpr std::int64_t kTutorialMsl = 30000;

    // The built-in level of song 1 when it is there and reads, otherwise the tutorial record.
    static MusicItem tutorialLevel(const Engine& engine);
    // A level file in the JSON form (.json) or the text chart form (.txt, end time from its last notes, title from
    // its name), extensions in any case. Throws LevelRefusedError with every reason when the file does not read as
    // a level or the level cannot be played (LevelValidator::refusalsOf; a chart's reasons name its lines).
    static MusicItem levelFromFile(const std::filesystem::path& file);
    // Logs, as "origin:line: reason" warnings, the chart's lines its reader did not take as written (the chart
    // library's TextChartLine): the play goes on without what they lost, the developer hears of it.
    static void warnOfLineFaults(const std::string& origin, const ChartLines& lines);
    // Throws LevelRefusedError naming `origin` and every reason when the level cannot be played, against its song's
    // length when that is known.
    static void refuseUnplayable(const MusicItem& level, const std::string& origin, const ChartLines& lines,
                                 std::optional<double> songSeconds);
    // Decodes an MP3 in the background and waits for it; null with `error` set when it cannot be read (a path that
    // is missing or a folder is said so).
    static std::shared_ptr<const AudioClip> loadAudio(const std::filesystem::path& file, std::string& error);

    // Registers the play screen and opens the tutorial on it. Returns a warning for the player (empty when all
    // is well): without the tutorial song the screen opens but the play cannot start.
    static std::string openTutorial(Engine& engine);
};

}  // namespace beatfall
