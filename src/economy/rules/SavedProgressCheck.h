#pragma once

#include <nlohmann/json.hpp>

namespace beatfall {

// What a save's progress may hold, checked whole before an import writes anything. The seal shows only that a
// copy of the game wrote the file, and every copy holds the key, so each value is held to what play can store:
// every name is one of the progress, of its kind; no count below 0; at most 3 stars, crowns, cups and diamonds
// a song; flags 0 or 1; a song's best within the score ceiling its entry in the save's song list gives (or the
// 69 that marks one above it); the song list, the category list and the unlocked ids readable lists; the stored
// instants decimal.
class SavedProgressCheck {
public:
    // Throws SaveFileError naming the first value refused and why.
    static void refuseImpossible(const nlohmann::json& progress);
};

}  // namespace beatfall
