#pragma once

#include <stdexcept>

namespace beatfall {

// A preference could not be saved, or the data folder cannot hold the preference store at all. Reads never throw
// it: a value that cannot be read is absent.
class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
