/*
 * Builds a file under a temporary name in the target's folder and renames it into place once
 * complete. The constructor opens the temporary file or throws; write() appends to it, and
 * commit() closes it, with a flush if asked for, then renames it. Errors after construction return
 * as text, with an empty string for success. A descriptor of -1 and an empty temporary path mark
 * what no longer needs cleaning up, so discard() can run repeatedly, including from the
 * destructor.
 */
#include "engine/net/PartialFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

#include "engine/NoSpaceNotice.h"
#include "engine/net/DescriptorWrites.h"

namespace beatfall {
namespace {

constexpr int kNameAttempts = 8;
// Longest file name the common file systems accept, in bytes.
constexpr std::size_t kLongestName = 255;

std::string randomSuffix() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::string suffix;
    for (int i = 0; i < 8; ++i) suffix += kDigits[device() % 16];
    return suffix;
}

// A rename is only durable once the folder that holds the entry is flushed too.
void syncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already succeeded by now, so a folder that cannot be opened does not turn
    // commit() into a failure.
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// "<name>.part-<random>", or ".part-<random>" beside it when the final name leaves no room for the suffix.
std::filesystem::path temporaryNameFor(const std::filesystem::path& finalPath) {
    const std::string suffix = ".part-" + randomSuffix();
    // The suffix takes 14 bytes, so a final name of up to 241 bytes is kept in front of it; from
    // 242 the suffix stands alone.
    if (finalPath.filename().native().size() + suffix.size() > kLongestName) return finalPath.parent_path() / suffix;
    std::filesystem::path temporary = finalPath;
    temporary += suffix;
    return temporary;
}

}  // namespace

PartialFile::PartialFile(std::filesystem::path finalPath, Durability durability)
    : finalPath_(std::move(finalPath)), durability_(durability) {
    if (finalPath_.filename().empty()) throw std::runtime_error("no file name in \"" + finalPath_.string() + "\"");
    const auto folder = finalPath_.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) throw std::runtime_error("cannot create the folder " + folder.string() + ": " + error.message());
    }
    for (int attempt = 0; attempt < kNameAttempts && descriptor_ < 0; ++attempt) {
        temporaryPath_ = temporaryNameFor(finalPath_);
        // O_EXCL makes an existing file fail with EEXIST instead of being overwritten, and the
        // loop then draws another suffix; a different error ends it at once.
        descriptor_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor_ < 0 && errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        throw std::runtime_error("cannot create " + temporaryPath_.string() + ": " + std::strerror(errno));
    }
}

PartialFile::~PartialFile() { discard(); }

std::string PartialFile::write(const char* data, std::size_t size) {
    if (descriptor_ < 0) return "cannot write " + temporaryPath_.string() + ": it is closed";
    if (const auto failed = DescriptorWrites::writeAll(descriptor_, data, size)) {
        return failure(failed->action, failed->error);
    }
    return {};
}

std::string PartialFile::commit() {
    if (descriptor_ < 0) return "cannot save " + finalPath_.string() + ": the download file is closed";
    const bool flushed = durability_ == Durability::Flushed;
    if (const auto failed = flushed ? DescriptorWrites::flushAndClose(descriptor_) : DescriptorWrites::close(descriptor_)) {
        return failure(failed->action, failed->error);
    }
    std::error_code error;
    std::filesystem::rename(temporaryPath_, finalPath_, error);
    if (error) {
        discard();
        return "cannot save " + finalPath_.string() + ": " + error.message();
    }
    // The temporary name no longer exists; clearing it leaves the destructor nothing to remove.
    temporaryPath_.clear();
    // A bare file name has an empty parent path, so the current folder is flushed instead.
    if (flushed) syncFolder(finalPath_.parent_path().empty() ? "." : finalPath_.parent_path());
    return {};
}

void PartialFile::discard() {
    closeFile();
    if (temporaryPath_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(temporaryPath_, ignored);
    temporaryPath_.clear();
}

std::string PartialFile::failure(const std::string& action, int error) {
    // The message must be built before discard() clears the temporary path it names.
    std::string message = action + " " + temporaryPath_.string() + ": " + std::strerror(error);
    outOfSpace_ = NoSpaceNotice::meansNoSpace(error);
    discard();
    return message;
}

void PartialFile::closeFile() {
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace beatfall
