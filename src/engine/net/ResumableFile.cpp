#include "engine/net/ResumableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
    RegularFile file = RegularFile::open(path_, O_WRONLY | O_CREAT, 0644);
    if (!file.isOpen()) throw std::runtime_error("cannot open " + path_.string() + ": " + file.error());
    descriptor_ = file.release();
    const off_t end = ::lseek(descriptor_, 0, SEEK_END);
    heldBytes_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    version_ = trimmed(TextFile::read(versionPathOf(path_)).value_or(""));
    if (version_.size() > kLongestVersion) version_.clear();
}

ResumableFile::~ResumableFile() { closeFile(); }

std::string ResumableFile::begin(bool continues, const std::string& version) {
    if (descriptor_ < 0) return "cannot write " + path_.string() + ": it is closed";
    if (!continues) {
        if (::ftruncate(descriptor_, 0) != 0) return failure("cannot empty", errno);
        if (::lseek(descriptor_, 0, SEEK_SET) < 0) return failure("cannot rewind", errno);
        heldBytes_ = 0;
    }
    version_ = version.size() <= kLongestVersion ? version : std::string();
    // Written whole beside the file: a crash never leaves a version that belongs to no file.
    PartialFile versionFile(versionPathOf(path_));
    std::string error = versionFile.write(version_.data(), version_.size());
    if (error.empty()) error = versionFile.commit();
    return error;
}

std::string ResumableFile::write(const char* data, std::size_t size) {
    if (descriptor_ < 0) return "cannot write " + path_.string() + ": it is closed";
    if (const auto failed = DescriptorWrites::writeAll(descriptor_, data, size, &heldBytes_)) {
        return failure(failed->action, failed->error);
    }
    return {};
}

std::string ResumableFile::finish() {
    if (descriptor_ < 0) return "cannot save " + path_.string() + ": it is closed";
    if (const auto failed = DescriptorWrites::flushAndClose(descriptor_)) return failure(failed->action, failed->error);
    return {};
}

void ResumableFile::forget(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(versionPathOf(path), ignored);
}

std::filesystem::path ResumableFile::versionPathOf(const std::filesystem::path& path) {
    std::filesystem::path version = path;
    version += ".version";
    return version;
}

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
