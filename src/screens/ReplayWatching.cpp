/*
 * Turns a replay's bytes into a play request that carries them, and opens the play screen with it.
 * watchBest loads the file kept for the song and hands its bytes to watch, which runs the checks
 * in turn. The first one to fail goes through refuse and ends the call before a screen opens.
 */
#include "screens/ReplayWatching.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "engine/Log.h"
#include "engine/runtime/Engine.h"
#include "game/MusicItemWrapper.h"
#include "play/rules/BestReplays.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayRefusal.h"
#include "screens/ScreenRoutes.h"

namespace beatfall {
namespace {

// Hands the reason back so that a check can log, toast and return in one statement.
std::string refuse(Engine& engine, const std::string& why) {
    Log::warning("the replay cannot be watched: ", why);
    engine.platform().toast(ReplayWatching::kRefusedText);
    return why;
}

}  // namespace

std::string ReplayWatching::watch(Engine& engine, PlayRequest song, std::vector<std::uint8_t> replayFile) {
    Replay replay;
    try {
        replay = ReplayFile::read(replayFile);
    } catch (const ReplayRefusal& refusal) {
        return refuse(engine, refusal.what());
    }
    if (replay.levelHash != ReplayFile::hashOfLevel(song.level.toJson())) {
        return refuse(engine, "the replay is of another level, or of another version of this level");
    }
    // The tutorial's hints stop its song until they are answered: its replays are not played again.
    if (song.isTutorial || replay.levelId == MusicItemWrapper::kTutorialId) {
        return refuse(engine, "the tutorial's replays are not watched");
    }
    if (!song.audioClip) return refuse(engine, "the song has no audio to watch it with");
    song.difficulty = Difficulty(replay.difficulty);
    // Moved only here, since the parse above reads the same bytes; the request then shares them
    // read-only.
    song.watchedReplay = std::make_shared<const std::vector<std::uint8_t>>(std::move(replayFile));
    ScreenRoutes(engine).openPlay(song);
    return {};
}

std::string ReplayWatching::watchBest(Engine& engine, PlayRequest song) {
    const std::filesystem::path file = BestReplays::fileOf(engine.paths().dataDir, song.level.id);
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened stops here; an empty one opens, and its zero bytes go on to
    // ReplayFile::read.
    if (!in) return refuse(engine, "no best replay is kept in " + file.string());
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return watch(engine, std::move(song), std::move(bytes));
}

}  // namespace beatfall
