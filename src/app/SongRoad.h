#pragma once

#include <cstdint>
#include <string>

#include "game/MusicItemWrapper.h"
#include "level/rules/Difficulty.h"

namespace beatfall {

class Engine;
class HeadlessBackend;

// A catalogue song opened the way a player opens it, for `beatfall autoplay --song`: the menu's music list shows
// the category that lists the song, the song downloads into the cache through its row, and the list's startGame
// reads it, spends the heart and opens the play screen. Runs the headless backend until the play screen shows
// (downloads take real time; the frames around them are simulated).
class SongRoad {
public:
    struct Outcome {
        MusicItemWrapper entry;
        // What the download brought (the song's three files), and how long it took; 0 when it was on the device.
        std::uint64_t downloadBytes = 0;
        std::int64_t downloadMs = 0;
    };

    // Throws std::runtime_error saying why the song did not open (a difficulty the difficulty panel locks, refused
    // before the menu opens; not listed, locked, a failed download, a file that does not read).
    static Outcome open(Engine& engine, HeadlessBackend& backend, std::int32_t songId, Difficulty difficulty);
};

}  // namespace beatfall
