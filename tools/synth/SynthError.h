#pragma once

#include <stdexcept>

namespace beatfall {

// A song that cannot be made: a chart that is missing or unusable, or an output that cannot be written.
// The message says which file and why.
class SynthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
