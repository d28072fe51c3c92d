#pragma once

#include <string>
#include <vector>

#include "level/rules/MusicItem.h"

namespace beatfall {

// Checks what the play controller takes for granted of a level, for chart authors: every list ascending, held-note
// lists made of complete (start, end) pairs with the end after the start, and at least one beat.
class LevelValidator {
public:
    // One plain-English sentence per problem; empty when the level can be played as it is.
    static std::vector<std::string> problemsOf(const MusicItem& level);
};

}  // namespace beatfall
