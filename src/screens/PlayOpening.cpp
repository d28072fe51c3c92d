#include "screens/PlayOpening.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"
#include "engine/TextFile.h"
#include "engine/audio/AudioLoad.h"
#include "engine/runtime/Engine.h"
#include "level/TestLevelFiles.h"
#include "level/rules/LevelFormatError.h"
#include "level/rules/LevelTextParser.h"
#include "level/rules/MusicItemListData.h"
#include "screens/PlayScreenLayout.h"
#include "screens/ScreenRoutes.h"

namespace beatfall {

MusicItem PlayOpening::tutorialLevel(const Engine& engine) {
    if (std::optional<std::string> text = engine.resources().text(kTutorialLevelResource)) {
        try {
            return MusicItem::fromJson(*text);
        } catch (const std::exception& error) {
            Log::warning("the built-in level ", kTutorialLevelResource, " does not read (", error.what(),
                         "); playing the tutorial record");
        }
    }
    return MusicItemListData::getTutorialMusic(engine.settings());
}

MusicItem PlayOpening::levelFromFile(const std::filesystem::path& file) {
    std::optional<std::string> text = TextFile::read(file);
    if (!text) throw std::runtime_error("cannot read the level file " + file.string());
    if (file.extension() == ".txt") {
        MusicItem level = LevelTextParser::parse(*text);
        std::optional<std::int32_t> endTime = LevelTextParser::endTimeFor(level);
        if (!endTime)
            throw std::runtime_error("the chart " + file.string() + " has no beat line, so it cannot be played");
        level.endTime = *endTime;
        level.title = file.stem().string();
        return level;
    }
    try {
        return MusicItem::fromJson(*text);
    } catch (const std::exception& error) {
        throw std::runtime_error("the level file " + file.string() + " is not a level: " + error.what());
    }
}

std::shared_ptr<const AudioClip> PlayOpening::loadAudio(const std::filesystem::path& file, std::string& error) {
    AudioLoad load(file);
    while (!load.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    error = load.error();
    return load.clip();
}

std::string PlayOpening::openTutorial(Engine& engine) {
    registerPlayScreen(engine);
    MusicItem level = tutorialLevel(engine);
    std::string warning;
    std::shared_ptr<const AudioClip> clip;
    if (std::optional<std::filesystem::path> audio = engine.resources().find(kTutorialAudioResource)) {
        std::string error;
        clip = loadAudio(*audio, error);
        if (!clip) warning = "the tutorial song " + audio->string() + " cannot be played: " + error;
    } else {
        warning = std::string("the tutorial song \"") + kTutorialAudioResource + "\" is missing from " +
                  engine.resources().folder().string() + "; build the assets, the play cannot start without it";
    }
    if (!warning.empty()) Log::error(warning);
    ScreenRoutes(engine).openPlay(PlayRequest{.level = std::move(level),
                                              .leaderboardId = engine.settings().text("tutorialLeaderboardId"),
                                              .msl = kTutorialMsl,
                                              .audioClip = std::move(clip),
                                              .isTutorial = true,
                                              .dificaulty = Difficulty::kEasy});
    return warning;
}

}  // namespace beatfall
