#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/PlayRequest.h"

namespace beatfall {

class Engine;

// The one way to watch a replay: any replay file's bytes of a song (the player's own best, another player's from
// the score server), checked against the song's level and opened on the play screen as a watch (PlayRequest::
// watchedReplay). A watch spends nothing and wins nothing.
class ReplayWatching {
public:
    // What a player reads when a replay cannot be watched: it is of another version of the song, or damaged.
    static constexpr const char* kRefusedText = "این بازپخش با این آهنگ نمی‌خواند";
    // The difficulty panel's button, and the results dialog's beside the song's best.
    static constexpr const char* kWatchBestText = "تماشای بهترین بازی";
    static constexpr const char* kWatchText = "تماشا";

    // Opens the play screen watching `replayFile` of the song `song` would be played with (its level, board, score
    // ceiling and audio as for a play; the difficulty is the replay's). Returns the refusal's reason, and shows the
    // player kRefusedText, when the bytes are no replay of that level; nothing opens or is spent then. Empty when
    // the screen is opening.
    static std::string watch(Engine& engine, PlayRequest song, std::vector<std::uint8_t> replayFile);
    // The same with the song's kept best replay (`<data>/replays/<song id>.replay`).
    static std::string watchBest(Engine& engine, PlayRequest song);
};

}  // namespace beatfall
