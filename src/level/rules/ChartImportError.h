#pragma once

#include <stdexcept>

namespace beatfall {

// A chart of another game that cannot be brought in: not the format it claims, a mode this game cannot play
// (osu!standard, taiko, catch), or no chart a player could play. The message is the reason, for the player.
class ChartImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
