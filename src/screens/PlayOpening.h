#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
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
    // A level file in the JSON form (.json) or the text chart form (.txt, end time from its last notes).
    // Throws std::runtime_error with a message for the player.
    static MusicItem levelFromFile(const std::filesystem::path& file);
    // Decodes an MP3 in the background and waits for it; null with `error` set when it cannot be read.
    static std::shared_ptr<const AudioClip> loadAudio(const std::filesystem::path& file, std::string& error);

    // Registers the play screen and opens the tutorial on it. Returns a warning for the player (empty when all
    // is well): without the tutorial song the screen opens but the play cannot start.
    static std::string openTutorial(Engine& engine);
};

}  // namespace beatfall
