/*
 * Keeps a partly written file and, beside it, a small file with the version its bytes belong to,
 * so that a later object on the same path can carry on from the bytes held. The constructor reads
 * what both hold, begin() keeps or empties the bytes, write() appends, and finish() closes once
 * the version write has ended. A failed cut, write or close of the data file goes through
 * failure(), which closes the descriptor; after that begin(), write() and finish() return an
 * error.
 */
#include "engine/net/ResumableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "engine/NoSpaceNotice.h"
#include "engine/RegularFile.h"
#include "engine/TextFile.h"
#include "engine/net/DescriptorWrites.h"
#include "engine/net/PartialFile.h"

namespace beatfall {
namespace {

// A version longer than this is not one a server sends; it is not kept.
constexpr std::size_t kLongestVersion = 512;

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

ResumableFile::ResumableFile(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code error;
    if (!path_.parent_path().empty()) std::filesystem::create_directories(path_.parent_path(), error);
    if (error) throw std::runtime_error("cannot create the folder " + path_.parent_path().string() + ": " + error.message());
    // Opened without O_TRUNC, since bytes from an earlier run must survive.
    RegularFile file = RegularFile::open(path_, O_WRONLY | O_CREAT, 0644);
    if (!file.isOpen()) throw std::runtime_error("cannot open " + path_.string() + ": " + file.error());
    descriptor_ = file.release();
    // The seek measures the bytes held and also leaves the offset at the end, where the next write
    // continues.
    const off_t end = ::lseek(descriptor_, 0, SEEK_END);
    heldBytes_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    const std::optional<std::string> stored = TextFile::read(versionPathOf(path_));
    versionOnDisk_ = stored.has_value();
    version_ = trimmed(stored.value_or(""));
    if (version_.size() > kLongestVersion) version_.clear();
}

ResumableFile::~ResumableFile() { closeFile(); }

std::string ResumableFile::begin(bool continues, const std::string& version) {
    if (descriptor_ < 0) return "cannot write " + path_.string() + ": it is closed";
    // A version that is too long counts as none, as in the constructor, so the comparison below
    // treats both sides alike.
    const std::string answered = version.size() <= kLongestVersion ? version : std::string();
    // The version beside the file is already this one.
    if (continues && answered == version_) return {};
    if (!continues) {
        if (::ftruncate(descriptor_, 0) != 0) return failure("cannot empty", errno);
        // ftruncate leaves the offset where it was: without the rewind, a file that held 1000
        // bytes would get its next write at 1000, behind a gap of zeros.
        if (::lseek(descriptor_, 0, SEEK_SET) < 0) return failure("cannot rewind", errno);
        heldBytes_ = 0;
    }
    version_ = answered;
    // A version already on disk is replaced before returning, so that new bytes are not written
    // beside one they do not belong to. With none there yet, the write can run in the background,
    // and finish() reports its error.
    if (versionOnDisk_) return writeVersion(path_, version_);
    versionOnDisk_ = true;
    versionWrite_ = std::async(std::launch::async,
                               [path = path_, version = version_] { return writeVersion(path, version); });
    return {};
}

// Written whole beside the file: a crash never leaves a version that belongs to no file.
std::string ResumableFile::writeVersion(const std::filesystem::path& path, const std::string& version) {
    try {
        PartialFile versionFile(versionPathOf(path));
        std::string error = versionFile.write(version.data(), version.size());
        if (error.empty()) error = versionFile.commit();
        return error;
    } catch (const std::runtime_error& error) {
        return error.what();
    }
}

std::string ResumableFile::awaitVersion() { return versionWrite_.valid() ? versionWrite_.get() : std::string(); }

std::string ResumableFile::write(const char* data, std::size_t size) {
    if (descriptor_ < 0) return "cannot write " + path_.string() + ": it is closed";
    if (const auto failed = DescriptorWrites::writeAll(descriptor_, data, size, &heldBytes_)) {
        return failure(failed->action, failed->error);
    }
    return {};
}

std::string ResumableFile::finish() {
    if (descriptor_ < 0) return "cannot save " + path_.string() + ": it is closed";
    if (std::string error = awaitVersion(); !error.empty()) {
        closeFile();
        return error;
    }
    if (const auto failed = DescriptorWrites::close(descriptor_)) return failure(failed->action, failed->error);
    return {};
}

void ResumableFile::forgetAll() {
    // Waited for first, because a background write still running could put the version file back
    // after its removal.
    awaitVersion();
    closeFile();
    forget(path_);
}

void ResumableFile::forget(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(versionPathOf(path), ignored);
}

std::filesystem::path ResumableFile::versionPathOf(const std::filesystem::path& path) {
    std::filesystem::path version = path;
    // Appended to the whole name, so song.ogg gives song.ogg.version in the same folder.
    version += ".version";
    return version;
}

// The error number is passed in because closing the file may change errno before the message is
// built.
std::string ResumableFile::failure(const std::string& action, int error) {
    outOfSpace_ = NoSpaceNotice::meansNoSpace(error);
    closeFile();
    return action + " " + path_.string() + ": " + std::strerror(error);
}

void ResumableFile::closeFile() {
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace beatfall
