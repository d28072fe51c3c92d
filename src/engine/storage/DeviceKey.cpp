#include "engine/storage/DeviceKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/storage/FileSetAside.h"
#include "engine/storage/PreferenceStoreError.h"

namespace beatfall {
namespace {

// What is wrong with a key file that exists but cannot be used.
class UnusableKeyFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string systemError() { return std::strerror(errno); }

std::string cannotUse(const std::filesystem::path& file, const char* action) {
    return std::string("cannot ") + action + " device key " + file.string() + ": " + systemError() +
           "; the preferences are left as they are";
}

// Closes a file descriptor when the scope ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded (a failed close can mean lost data).
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int fd, unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Makes a just-created name survive a power cut.
void syncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

DeviceKey::DeviceKey(const Bytes& bytes) : bytes_(bytes) {}

DeviceKey::~DeviceKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

DeviceKey::DeviceKey(DeviceKey&& other) noexcept : bytes_(other.bytes_) {
    sodium_memzero(other.bytes_.data(), other.bytes_.size());
}

DeviceKey DeviceKey::loadOrCreate(const std::filesystem::path& folder) {
    if (sodium_init() < 0) throw PreferenceStoreError("libsodium cannot start");
    const std::filesystem::path file = folder / kFileName;
    try {
        if (std::optional<Bytes> existing = read(file)) return DeviceKey(*existing);
    } catch (const UnusableKeyFile& fault) {
        const std::filesystem::path aside = FileSetAside::rename(file, "invalid");
        Log::error("preferences: device key ", file.string(), " is unusable (", fault.what(), "); set aside as ",
                   aside.string(), " and replaced by a new key, so values sealed with the old one cannot be read");
    }
    Bytes fresh;
    randombytes_buf(fresh.data(), fresh.size());
    if (!create(file, fresh)) {
        // Another process made the key between our read and our create: theirs is the one in use.
        sodium_memzero(fresh.data(), fresh.size());
        if (std::optional<Bytes> theirs = read(file)) return DeviceKey(*theirs);
        throw PreferenceStoreError("device key " + file.string() + " vanished while being created");
    }
    DeviceKey key(fresh);
    sodium_memzero(fresh.data(), fresh.size());
    return key;
}

std::optional<DeviceKey::Bytes> DeviceKey::read(const std::filesystem::path& file) {
    // O_NOFOLLOW: a link planted in place of the key must not redirect us to another file.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT) return std::nullopt;
        if (errno == ELOOP) throw UnusableKeyFile("a link, not a regular file");
        // No permission, an I/O error, no descriptors left: the key may be perfectly good, so replacing it would
        // orphan every preference. Refuse to start instead and leave everything as it is.
        throw PreferenceStoreError(cannotUse(file, "open"));
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) throw PreferenceStoreError(cannotUse(file, "inspect"));
    if (!S_ISREG(status.st_mode)) throw UnusableKeyFile("not a regular file");
    if (status.st_size != static_cast<off_t>(kSize)) {
        throw UnusableKeyFile(std::to_string(status.st_size) + " bytes instead of " + std::to_string(kSize));
    }
    if ((status.st_mode & 077) != 0) {
        Log::warning("preferences: device key ", file.string(), " was readable by other users; restricting it");
        ::fchmod(fd.get(), S_IRUSR | S_IWUSR);
    }
    Bytes bytes;
    if (!readAll(fd.get(), bytes.data(), bytes.size())) throw PreferenceStoreError(cannotUse(file, "read"));
    return bytes;
}

bool DeviceKey::create(const std::filesystem::path& file, const Bytes& bytes) {
    // The key is written completely under a private name and then linked into place, so no reader ever sees a
    // half-written key and two processes starting together agree on one key.
    std::filesystem::path temporary = file;
    // Unique per process and per call, as two stores may open the same folder at once.
    temporary += std::string(".new-")
                     .append(std::to_string(::getpid()))
                     .append("-")
                     .append(std::to_string(randombytes_random()));
    FileDescriptor fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!fd.valid()) throw PreferenceStoreError("cannot create device key " + file.string() + ": " + systemError());
    const bool written = writeAll(fd.get(), bytes.data(), bytes.size()) && ::fsync(fd.get()) == 0 && fd.close();
    if (!written) {
        const std::string reason = systemError();
        ::unlink(temporary.c_str());
        throw PreferenceStoreError("cannot write device key " + file.string() + ": " + reason);
    }
    const int linked = ::link(temporary.c_str(), file.c_str());
    const int linkError = errno;
    if (linked != 0 && linkError != EEXIST) {
        // Some file systems have no hard links; a rename still never shows a partial key.
        if (::rename(temporary.c_str(), file.c_str()) != 0) {
            const std::string reason = systemError();
            ::unlink(temporary.c_str());
            throw PreferenceStoreError("cannot place device key " + file.string() + ": " + reason);
        }
    }
    ::unlink(temporary.c_str());
    syncFolder(file.parent_path());
    return linked == 0 || linkError != EEXIST;
}

}  // namespace beatfall
