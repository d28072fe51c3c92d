#include "engine/ImageFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/RegularFile.h"

namespace beatfall {
namespace {

// Covers far beyond any cover the content server sends; a bigger file is not read whole.
constexpr std::uintmax_t kMaxBytes = 32U * 1024U * 1024U;

std::uint32_t bigEndian32(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

bool completePng(std::span<const unsigned char> bytes) {
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 + 25 + 12 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return false;
    std::size_t at = 8;
    bool first = true;
    // Chunks: length, type, data, CRC; the first is IHDR with the size, the last IEND.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = bigEndian32(bytes, at);
        if (length > bytes.size() - at - 12) return false;
        const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (first) {
            if (type != "IHDR" || length < 8) return false;
            if (bigEndian32(bytes, at + 8) == 0 || bigEndian32(bytes, at + 12) == 0) return false;
            first = false;
        }
        if (type == "IEND") return true;
        at += 12 + length;
    }
    return false;
}

bool completeJpeg(std::span<const unsigned char> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) return false;
    if (bytes[bytes.size() - 2] != 0xFF || bytes[bytes.size() - 1] != 0xD9) return false;
    // Walk the segments to a start-of-frame marker with a size above 0.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return false;
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) return false;
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                                  marker != 0xCC;
        if (startOfFrame) {
            if (length < 7) return false;
            const std::size_t height = static_cast<std::size_t>(bytes[at + 5]) << 8 | bytes[at + 6];
            const std::size_t width = static_cast<std::size_t>(bytes[at + 7]) << 8 | bytes[at + 8];
            return width > 0 && height > 0;
        }
        if (marker == 0xDA) return false;  // the scan began before any frame header
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool ImageFileCheck::isComplete(const std::filesystem::path& file) {
    const RegularFile in = RegularFile::open(file, O_RDONLY);
    struct stat status {};
    if (!in.isOpen() || ::fstat(in.descriptor(), &status) != 0) return false;
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size == 0 || size > kMaxBytes) return false;
    // One read of the size the file has (and one more byte, which must not be there): byte by byte, a cover took
    // a tenth of a millisecond.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::pread(in.descriptor(), bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    if (got != size) return false;
    bytes.resize(got);
    return isComplete(std::span<const unsigned char>(bytes));
}

bool ImageFileCheck::isComplete(std::span<const unsigned char> bytes) {
    return completePng(bytes) || completeJpeg(bytes);
}

}  // namespace beatfall
