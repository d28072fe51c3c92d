#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/storage/Sha256.h"
#include "game/FileDigest.h"

namespace beatfall {

// Reads a file's size and SHA-256 a slice at a time, so that a song's audio is checked over several frames rather
// than in one long stall. The file is opened without blocking and must be a regular file (a FIFO under a cached
// name must not hang the game).
class FileDigestReader {
public:
    // A slice a frame can afford: about a millisecond of hashing.
    static constexpr std::size_t kSliceBytes = 256 * 1024;

    explicit FileDigestReader(const std::filesystem::path& file);
    ~FileDigestReader();
    FileDigestReader(const FileDigestReader&) = delete;
    FileDigestReader& operator=(const FileDigestReader&) = delete;

    // Reads up to `bytes` more; true once the whole file is read or reading failed (problem() says why).
    bool readMore(std::size_t bytes = kSliceBytes);
    bool isDone() const { return done_; }
    // Why the file could not be read; empty otherwise.
    const std::string& problem() const { return problem_; }
    // Once done without a problem: the file's size and SHA-256.
    const FileDigest& digest() const { return digest_; }

    // The whole file at once (a tool's use); throws std::runtime_error saying why it cannot be read.
    static FileDigest digestOf(const std::filesystem::path& file);

private:
    void fail(const std::string& why);

    std::filesystem::path file_;
    int descriptor_ = -1;
    Sha256 hash_;
    std::uint64_t read_ = 0;
    FileDigest digest_;
    std::string problem_;
    bool done_ = false;
};

}  // namespace beatfall
