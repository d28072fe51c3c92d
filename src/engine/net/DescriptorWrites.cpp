/*
 * Pushes a buffer through a descriptor until no bytes remain, and closes descriptors with or
 * without an fsync first. Failures come back as an action and its errno, success as an empty
 * optional.
 */
#include "engine/net/DescriptorWrites.h"

#include <unistd.h>

#include <cerrno>

namespace beatfall {

std::optional<DescriptorWrites::Failure> DescriptorWrites::writeAll(int descriptor, const char* data,
                                                                    std::size_t size, std::uint64_t* counted) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Failure{"cannot write", errno};
        // A write may accept just part of the buffer: with 100 bytes given and 60 taken, the next
        // pass offers the remaining 40.
        data += written;
        size -= static_cast<std::size_t>(written);
        if (counted != nullptr) *counted += static_cast<std::uint64_t>(written);
    }
    return std::nullopt;
}

std::optional<DescriptorWrites::Failure> DescriptorWrites::flushAndClose(int& descriptor) {
    if (::fsync(descriptor) != 0) return Failure{"cannot flush", errno};
    return close(descriptor);
}

std::optional<DescriptorWrites::Failure> DescriptorWrites::close(int& descriptor) {
    const int closed = ::close(descriptor);
    descriptor = -1;
    if (closed != 0) return Failure{"cannot close", errno};
    return std::nullopt;
}

}  // namespace beatfall
