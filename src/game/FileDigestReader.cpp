/*
 * Hashes a file through one descriptor until read reports its end. The caller repeats readMore
 * until it returns true, then looks at problem before using digest. A failed open or a wrong file
 * type sets done_ through fail, so a later readMore returns at once without touching the
 * descriptor.
 */
#include "game/FileDigestReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace beatfall {

FileDigestReader::FileDigestReader(const std::filesystem::path& file) : file_(file) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer. The type is checked afterwards
    // on the open descriptor, so the file checked is the file read.
    descriptor_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ < 0) {
        fail(std::string("cannot be opened: ") + std::strerror(errno));
        return;
    }
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) fail("is not a regular file");
}

FileDigestReader::~FileDigestReader() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool FileDigestReader::readMore(std::size_t bytes) {
    if (done_) return true;
    // Capped because digestOf asks for the largest size_t; the loop then reuses one slice-sized
    // buffer.
    std::vector<char> buffer(std::min<std::size_t>(bytes, kSliceBytes));
    std::size_t left = bytes;
    while (left > 0) {
        const ssize_t got = ::read(descriptor_, buffer.data(), std::min(left, buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            fail(std::string("cannot be read: ") + std::strerror(errno));
            return true;
        }
        // Only a read of 0 ends the file: one of exactly kSliceBytes returns false from the first
        // default call and true from the second.
        if (got == 0) {
            digest_ = FileDigest{static_cast<std::int64_t>(read_), hash_.finishHex()};
            done_ = true;
            ::close(descriptor_);
            // Keeps the destructor from closing a number the system may have given to another
            // file.
            descriptor_ = -1;
            return true;
        }
        hash_.add(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        read_ += static_cast<std::uint64_t>(got);
        left -= static_cast<std::size_t>(got);
    }
    return false;
}

FileDigest FileDigestReader::digestOf(const std::filesystem::path& file) {
    FileDigestReader reader(file);
    while (!reader.readMore(std::numeric_limits<std::size_t>::max())) {
    }
    if (!reader.problem().empty()) throw std::runtime_error(file.string() + " " + reader.problem());
    return reader.digest();
}

void FileDigestReader::fail(const std::string& why) {
    problem_ = why;
    done_ = true;
}

}  // namespace beatfall
