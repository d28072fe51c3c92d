#pragma once

#include <stdexcept>

namespace beatfall {

// A catalogue that cannot be published: unreadable input, an output that cannot be written, or the refusals of
// the songs (each "file:line: reason"). Nothing of the output is changed when it is thrown.
class PublishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
