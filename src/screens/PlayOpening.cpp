/*
 * Prepares a level and its song for a play started without the menus. Both the built-in tutorial
 * level and a level file go through refuseUnplayable, but the tutorial falls back to a record from
 * the settings while a file's refusal reaches the caller. Opening the tutorial registers the
 * screen, gets the level, loads the song and then opens the play, even when the song is missing.
 */
#include "screens/PlayOpening.h"

#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/Log.h"
#include "engine/TextFile.h"
#include "engine/audio/AudioLoad.h"
#include "engine/runtime/Engine.h"
#include "level/TestLevelFiles.h"
#include "level/rules/LevelFile.h"
#include "level/rules/LevelFormatError.h"
#include "level/rules/LevelRefusedError.h"
#include "level/rules/LevelValidator.h"
#include "level/rules/MusicItemListData.h"
#include "screens/PlayScreenLayout.h"
#include "screens/ScreenRoutes.h"

namespace beatfall {

MusicItem PlayOpening::tutorialLevel(const Engine& engine) {
    // Parsing and the check share one try, so a std::exception from either leads to the warning
    // and the fallback below.
    if (std::optional<std::string> text = engine.resources().text(kTutorialLevelResource)) {
        try {
            MusicItem level = MusicItem::fromJson(*text);
            // The empty chart lines and absent length mean that only the level itself is checked;
            // the song has not been loaded yet.
            refuseUnplayable(level, kTutorialLevelResource, {}, std::nullopt);
            return level;
        } catch (const std::exception& error) {
            Log::warning("the built-in level ", kTutorialLevelResource, " does not read (", error.what(),
                         "); playing the tutorial record");
        }
    }
    return MusicItemListData::getTutorialMusic(engine.settings());
}

MusicItem PlayOpening::levelFromFile(const std::filesystem::path& file) {
    // Declared outside the try so that it outlives it. Only LevelFormatError is turned into a
    // refusal; other exceptions pass through unchanged.
    LevelFile::Contents contents;
    try {
        contents = LevelFile::read(file);
    } catch (const LevelFormatError& error) {
        throw LevelRefusedError(std::string("the level cannot be read: ") + error.what());
    }
    // A chart named wave.txt gets the title "wave"; a JSON level keeps its own.
    if (contents.kind == LevelFile::Kind::TextChart) contents.level.title = file.stem().string();
    // Logged before the check, so the line faults are reported even when the level is then
    // refused.
    warnOfLineFaults(file.string(), contents.lines);
    refuseUnplayable(contents.level, file.string(), contents.lines, std::nullopt);
    return contents.level;
}

void PlayOpening::warnOfLineFaults(const std::string& origin, const ChartLines& lines) {
    for (const ChartLines::LineFault& fault : lines.faults) {
        Log::warning(origin, ":", fault.line, ": ", fault.reason, "; the game plays the chart as it reads it");
    }
}

void PlayOpening::refuseUnplayable(const MusicItem& level, const std::string& origin, const ChartLines& lines,
                                   std::optional<double> songSeconds) {
    // All problems are gathered before throwing, one indented line each, so the level's maker sees
    // them together.
    const std::vector<std::string> problems = LevelValidator::refusalsOf(level, lines, songSeconds);
    if (problems.empty()) return;
    std::string message = "the level " + origin + " cannot be played:";
    for (const std::string& problem : problems) message += "\n  " + problem;
    throw LevelRefusedError(message);
}

std::shared_ptr<const AudioClip> PlayOpening::loadAudio(const std::filesystem::path& file, std::string& error) {
    // The decoder would only see no data; say what the path is instead.
    std::error_code statusError;
    // This form reports failure through the error code instead of throwing. It follows symbolic
    // links, so a link to a song counts as a regular file; a path whose status cannot be read ends
    // in the last refusal below.
    const std::filesystem::file_type type = std::filesystem::status(file, statusError).type();
    if (type == std::filesystem::file_type::not_found) {
        error = "there is no file " + file.string();
        return nullptr;
    }
    if (type == std::filesystem::file_type::directory) {
        error = file.string() + " is a folder, not an audio file";
        return nullptr;
    }
    if (type != std::filesystem::file_type::regular) {
        error = file.string() + " is not a regular file";
        return nullptr;
    }
    // The load runs in the background, but the loop blocks the calling thread, looking every 2 ms
    // until it is done.
    AudioLoad load(file, AudioLoad::Kind::Streamed);
    while (!load.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    error = load.error();
    return load.clip();
}

std::string PlayOpening::openTutorial(Engine& engine) {
    // The screen has to be registered before openPlay can go to it.
    registerPlayScreen(engine);
    MusicItem level = tutorialLevel(engine);
    std::string warning;
    std::shared_ptr<const AudioClip> clip;
    if (std::optional<std::filesystem::path> audio = engine.resources().find(kTutorialAudioResource)) {
        std::string error;
        clip = loadAudio(*audio, error);
        // Success is judged by the clip, not by the error text, which only explains a null clip.
        if (!clip) warning = "the tutorial song " + audio->string() + " cannot be played: " + error;
    } else {
        warning = std::string("the tutorial song \"") + kTutorialAudioResource + "\" is missing from " +
                  engine.resources().folder().string() + "; build the assets, the play cannot start without it";
    }
    if (!warning.empty()) Log::error(warning);
    // The level and clip are moved into the request and must not be used afterwards. A null clip
    // is passed on as it is, and the warning tells the caller why.
    ScreenRoutes(engine).openPlay(PlayRequest{.level = std::move(level),
                                              .leaderboardId = engine.settings().text("tutorialLeaderboardId"),
                                              .msl = kTutorialMsl,
                                              .audioClip = std::move(clip),
                                              .isTutorial = true,
                                              .difficulty = Difficulty::easy()});
    return warning;
}

}  // namespace beatfall
