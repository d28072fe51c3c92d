#include "engine/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace beatfall {
namespace {

// Closes the descriptor however the read ends.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

bool readRest(int descriptor, std::string& text) {
    char buffer[16 * 1024];
    while (true) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> TextFile::read(const std::filesystem::path& file) {
    // O_NONBLOCK: opening a FIFO planted under the name must not wait for a writer. The type is checked on the
    // opened file, so nothing can swap the name between the check and the read.
    const OpenFile in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string text;
    if (status.st_size > 0) text.reserve(static_cast<std::size_t>(status.st_size));
    if (!readRest(in.get(), text)) return std::nullopt;
    return text;
}

}  // namespace beatfall
