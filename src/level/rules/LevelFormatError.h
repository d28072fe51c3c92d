#pragma once

#include <stdexcept>

namespace beatfall {

// A level text that cannot be read as a level: not a JSON object, or a key holding the wrong kind of value.
// The message names the key, so the fault can be found in the file.
class LevelFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
