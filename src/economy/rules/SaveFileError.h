#pragma once

#include <stdexcept>

namespace beatfall {

// A save could not be exported or imported; the message is for the player. An import that throws it has changed
// nothing.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
