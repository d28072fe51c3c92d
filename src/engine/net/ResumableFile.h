#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>

namespace beatfall {

// A download that may be cut off and continued by a later request. The body goes straight into `path` (the
// caller's own staging name, never the final one), and the version of the resource it holds (the answer's ETag,
// else its Last-Modified) is kept beside it in "<path>.version". A later request then asks only for the rest, and
// only of that same version (Range with If-Range); without a known version it starts over, so two versions of a
// file are never spliced together. A version written beside a file that had none is flushed to the disk while the
// body comes: until it is there the file reads as unknown, and a crash only means starting over.
class ResumableFile {
public:
    // Opens (or creates) the file, making its folder when missing; throws std::runtime_error saying why not.
    explicit ResumableFile(std::filesystem::path path);
    ~ResumableFile();
    ResumableFile(const ResumableFile&) = delete;
    ResumableFile& operator=(const ResumableFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Bytes held that a range request may continue after: 0 when the version is unknown.
    std::uint64_t resumeOffset() const { return version_.empty() ? 0 : heldBytes_; }
    const std::string& version() const { return version_; }

    // Called before the answer's first body byte: keeps what is held when the answer continues it, otherwise
    // empties the file; `version` is the answer's. Each returns an empty string on success, otherwise why not.
    std::string begin(bool continues, const std::string& version);
    std::string write(const char* data, std::size_t size);
    // Closes the file once its version is written. The body is not waited for on the disk: whoever keeps the file
    // flushes it (FileFlush), beside its checks.
    std::string finish();
    // Removes the file and its version, once its version is written: the next download starts from nothing.
    void forgetAll();
    bool outOfSpace() const { return outOfSpace_; }

    // Removes the file and its version: the next download starts from nothing.
    static void forget(const std::filesystem::path& path);
    static std::filesystem::path versionPathOf(const std::filesystem::path& path);

private:
    static std::string writeVersion(const std::filesystem::path& path, const std::string& version);
    std::string awaitVersion();
    std::string failure(const std::string& action, int error);
    void closeFile();

    std::filesystem::path path_;
    std::string version_;
    // A version file lay beside the file when it was opened: a new one must replace it before any byte of another
    // version is written.
    bool versionOnDisk_ = false;
    std::future<std::string> versionWrite_;
    std::uint64_t heldBytes_ = 0;
    int descriptor_ = -1;
    bool outOfSpace_ = false;
};

}  // namespace beatfall
