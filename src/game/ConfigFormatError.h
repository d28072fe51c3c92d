#pragma once

#include <stdexcept>

namespace beatfall {

// A configuration text that is not a JSON object at all. (A single field of the wrong kind is not an error: it
// keeps its default.)
class ConfigFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
