#pragma once

#include <stdexcept>

namespace beatfall {

// A stored or received record (a list in the wrapper form, a catalogue entry, a category) that cannot be read:
// not JSON, not the expected shape, or a value of the wrong kind. The message names what and where.
class RecordFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
