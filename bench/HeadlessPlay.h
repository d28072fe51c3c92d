#pragma once

// A play screen on the headless engine for the benchmarks that play: its own data folder and game context, and
// a player that is not a person (the perfect one unless told).
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "game/EngineBindings.h"
#include "level/CameraScript.h"
#include "screens/PlayScreenLayout.h"

namespace beatfall {

class HeadlessPlay {
public:
    HeadlessPlay(const MusicItem& level, int difficulty, bool isTutorial, int steps, const char* player = "perfect",
                 double frameSeconds = HeadlessBackend::kDefaultStep, int width = 1080, int height = 1920)
        : folder_(dataFolderRoot() / ("beatfall-bench-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
          engine_(options(folder_, width, height)),
          backend_(engine_, frameSeconds),
          bindings_(engine_) {
        CameraScript::setMusicData(level, "", 30000, AutoPlayer::silentClipFor(level), isTutorial, Difficulty(difficulty));
        registerPlayScreen(engine_);
        auto load = engine_.screens().load(PlayScreenLayout::kScreenName);
        backend_.runUntil([&] { return load->isDone(); }, 10);
        camera_ = PlayScreenLayout::cameraScriptOf(*engine_.screens().current());
        player_ = &AutoPlayer::joinPlayScreen(*engine_.screens().current(), player, steps);
    }
    ~HeadlessPlay() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    HeadlessBackend& backend() { return backend_; }
    Engine& engine() { return engine_; }
    CameraScript& camera() { return *camera_; }
    AutoPlayer& player() { return *player_; }

    // The data folder goes into memory where the machine has such a folder: the preference store flushes its
    // writes to disk, and a benchmark of the play must not time how long the disk takes to answer.
    static std::filesystem::path dataFolderRoot() {
        const std::filesystem::path memory = "/dev/shm";
        std::error_code unknown;
        return std::filesystem::is_directory(memory, unknown) ? memory : std::filesystem::temp_directory_path();
    }

    // A benchmark's engine: a data folder of its own, the installed assets and settings, a screen of that size.
    static EngineOptions options(const std::filesystem::path& folder, int width, int height) {
        EngineOptions options;
        options.paths.dataDir = folder;
        options.paths.assetsDir = Paths::defaultAssetsDir();
        options.settings = Settings::load(options.paths.assetsDir / "settings.json");
        options.screenWidth = width;
        options.screenHeight = height;
        return options;
    }

private:
    std::filesystem::path folder_;
    Engine engine_;
    HeadlessBackend backend_;
    EngineBindings bindings_;
    CameraScript* camera_ = nullptr;
    AutoPlayer* player_ = nullptr;
};

// Two minutes of beats every 250 ms with a pulse on each: on hard every beat is two circles.
inline MusicItem denseChart() {
    MusicItem level;
    level.id = 5;
    for (std::int32_t moment = 1000; moment < 118000; moment += 250) level.beatList.push_back(moment);
    level.base1List = level.beatList;
    level.endTime = 120000;
    return level;
}

}  // namespace beatfall
