#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/ContentCache.h"

namespace beatfall {

// Adds the songs of a file a player brings (an osu!mania or StepMania chart with its music) to the player's own
// library: every playable difficulty becomes one song ("Title [Hard]") with an id of ImportedSongIds (the next free
// one when another song holds it), its audio made MP3 once, its three files in the cache and its record in the song
// list, exactly as a downloaded song's.
// A file is taken whole or not at all: when anything fails, nothing of it stays.
class SongImporter {
public:
    // One song made, as `beatfall import` prints it.
    struct Song {
        std::int32_t id = 0;
        std::string title;
        std::string from;   // the file
        std::string chart;  // the difficulty's name in the file
        int taps = 0;
        int doubles = 0;
        int holds = 0;
        int folded = 0;
        std::int32_t endTimeMs = 0;

        std::string toJsonLine() const;
    };
    struct Outcome {
        std::vector<Song> songs;
        // Difficulties left out of the file, each with why (another osu! mode, a chart that cannot be played).
        std::vector<std::string> leftOut;
    };

    explicit SongImporter(ContentCache cache);

    // Throws ChartImportError with the reason when the file gives no song; nothing is added then.
    Outcome importFile(const std::filesystem::path& file);

private:
    ContentCache cache_;
};

}  // namespace beatfall
