#pragma once

#include <string>
#include <vector>

#include "catalogue/rules/AccessState.h"
#include "game/CategoryItem.h"
#include "game/LevelCounts.h"
#include "game/MusicItemWrapper.h"

namespace beatfall {

class Engine;

// `beatfall catalogue`: the categories and songs the content server offers, as the game sees them, and how each
// song stands for the player of the data folder (downloaded, locked and by what, playable). For operators checking
// a published catalogue; it fetches through the game's own download helper, so it sees what the game would.
class CatalogueReport {
public:
    struct Song {
        MusicItemWrapper entry;
        AccessState state = AccessState::Downloadable;
    };
    struct Category {
        CategoryItem item;
        bool listed = false;  // its song list came and was usable
        std::vector<Song> songs;
    };

    // Fetches everything over the engine (headless, waiting at most `seconds` of real time) and prints the report
    // to standard output. Returns 0 when the category list came, 1 otherwise.
    static int run(Engine& engine, double seconds = 60);

    // One song's state in words: "playable", "locked: 60 coins", ...
    static std::string describe(const Song& song, const LevelCounts& totals);
    static std::string format(const std::string& server, const std::vector<Category>& categories,
                              const LevelCounts& totals);
};

}  // namespace beatfall
