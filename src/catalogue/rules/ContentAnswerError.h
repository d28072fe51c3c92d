#pragma once

#include <stdexcept>

namespace beatfall {

// An answer of the content server that the game will not use: too large, not JSON, not the expected shape, or a
// level file that does not decipher or parse. The message says which and why.
class ContentAnswerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace beatfall
