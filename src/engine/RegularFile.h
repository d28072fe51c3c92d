#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace beatfall {

// A file of the data folder opened the one safe way: a FIFO or a device planted under its name never makes the
// game wait (the open does not block) and is refused, and so is a folder; the type is checked on the opened file,
// so nothing can swap the name between the check and the use. Owns its descriptor.
class RegularFile {
public:
    // `flags` as for open(2) (O_RDONLY, O_WRONLY | O_CREAT | O_APPEND, ...); O_NONBLOCK and O_CLOEXEC are added.
    // O_NONBLOCK changes nothing for a regular file's reads and writes.
    static RegularFile open(const std::filesystem::path& file, int flags, mode_t mode = 0600);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    // Why it did not open: the system's reason, or that it is not a regular file. Empty when open.
    const std::string& error() const { return error_; }
    // The system's error number when it did not open (ENOENT for a missing file); 0 when open or not regular.
    int errorNumber() const { return errorNumber_; }
    // Hands the descriptor over to the caller, who closes it.
    int release();

private:
    RegularFile() = default;

    int descriptor_ = -1;
    int errorNumber_ = 0;
    std::string error_;
};

}  // namespace beatfall
