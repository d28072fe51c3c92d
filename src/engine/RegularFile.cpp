/*
 * Opens a path, checks its type on the descriptor and returns an object that holds either the
 * descriptor or the reason for failure. Ownership moves with the object, and -1 marks one that
 * holds nothing, so the destructor knows whether to close.
 */
#include "engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace beatfall {

RegularFile RegularFile::open(const std::filesystem::path& file, int flags, mode_t mode) {
    RegularFile opened;
    const int descriptor = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (descriptor < 0) {
        // Saved first, as later library calls may change errno.
        opened.errorNumber_ = errno;
        // A FIFO opened for writing without a reader says "no such device or address", a folder "is a directory".
        opened.error_ = errno == ENXIO || errno == EISDIR ? "not a regular file" : std::strerror(errno);
        return opened;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        opened.errorNumber_ = errno;
        opened.error_ = std::strerror(errno);
        ::close(descriptor);
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.error_ = "not a regular file";
        ::close(descriptor);
        return opened;
    }
    // Set only once both checks pass; the failure returns above close the descriptor themselves
    // and leave -1 here, so the destructor does not close it again.
    opened.descriptor_ = descriptor;
    return opened;
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      errorNumber_(other.errorNumber_),
      error_(std::move(other.error_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        // The file held so far would leak if its number were overwritten unclosed.
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        errorNumber_ = other.errorNumber_;
        error_ = std::move(other.error_);
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

int RegularFile::release() { return std::exchange(descriptor_, -1); }

}  // namespace beatfall
