/*
 * Reads a file into a string through its descriptor, with every failure turned into an empty
 * optional.
 */
#include "engine/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "engine/RegularFile.h"

namespace beatfall {
namespace {

bool readRest(int descriptor, std::string& text) {
    char buffer[16 * 1024];
    while (true) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        // A signal that interrupts the read before any bytes arrive is no failure, so the read is
        // tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> TextFile::read(const std::filesystem::path& file) {
    const RegularFile in = RegularFile::open(file, O_RDONLY);
    if (!in.isOpen()) return std::nullopt;
    struct stat status {};
    std::string text;
    // The size only saves reallocations: reading goes on to end of file, even where fstat fails or
    // reports 0.
    if (::fstat(in.descriptor(), &status) == 0 && status.st_size > 0) text.reserve(static_cast<std::size_t>(status.st_size));
    if (!readRest(in.descriptor(), text)) return std::nullopt;
    return text;
}

}  // namespace beatfall
