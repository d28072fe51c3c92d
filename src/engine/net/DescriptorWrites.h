#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace beatfall {

// The writes the download files share on an open file descriptor: every byte or the error, and a flush to the disk
// before the close, so a file that reports success is on the disk whole.
class DescriptorWrites {
public:
    struct Failure {
        const char* action;  // "cannot write", "cannot flush", "cannot close"
        int error;           // errno
    };

    // Writes all of `data`, again after an interrupted call; adds what was written to `counted` where given.
    static std::optional<Failure> writeAll(int descriptor, const char* data, std::size_t size,
                                           std::uint64_t* counted = nullptr);
    // Flushes and closes `descriptor`, which is -1 afterwards whatever happened.
    static std::optional<Failure> flushAndClose(int& descriptor);
    // Closes `descriptor` without waiting for the disk; -1 afterwards.
    static std::optional<Failure> close(int& descriptor);
};

}  // namespace beatfall
