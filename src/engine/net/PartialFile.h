#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace beatfall {

// A download (or any file replaced whole) on its way to a file: written under a temporary name in the same folder
// ("<name>.part-<random>", or ".part-<random>" when the name leaves no room for the suffix) and renamed over the
// final name only by commit(), after it is flushed to the disk. So the final name holds either what it held before
// or the whole new file, even after a crash; anything not committed is removed.
class PartialFile {
public:
    // Flushed: commit() waits for the disk (the file and its folder). Cache: a file the game can fetch again (a
    // cover) is renamed into place without waiting for the disk, which can take milliseconds in the middle of a
    // frame; after a power cut it may be empty or cut off, and its reader checks it anyway.
    enum class Durability { Flushed, Cache };

    // Creates the folder when missing and opens the temporary file; throws std::runtime_error saying why not.
    explicit PartialFile(std::filesystem::path finalPath, Durability durability = Durability::Flushed);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const std::filesystem::path& finalPath() const { return finalPath_; }
    const std::filesystem::path& temporaryPath() const { return temporaryPath_; }

    // Each returns an empty string on success, otherwise why it failed (the temporary file is then removed).
    std::string write(const char* data, std::size_t size);
    std::string commit();
    // Removes the temporary file; nothing happens to the final name.
    void discard();
    // Whether the last failure was the disk running out of space.
    bool outOfSpace() const { return outOfSpace_; }

private:
    std::string failure(const std::string& action, int error);
    void closeFile();

    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    Durability durability_;
    int descriptor_ = -1;
    bool outOfSpace_ = false;
};

}  // namespace beatfall
