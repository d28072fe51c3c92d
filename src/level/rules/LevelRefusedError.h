#pragma once

#include <stdexcept>

namespace beatfall {

// A level the game will not play: a file that does not read as a level, or a level that cannot be played (no beat,
// lists out of order, an end before its start or past any song). The message gives every reason, so the author can
// mend the file; `beatfall autoplay` exits with its own code for it.
class LevelRefusedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
