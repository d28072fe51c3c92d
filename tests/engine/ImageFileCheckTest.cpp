// Whole pictures pass; cut-off downloads, empty files and web pages saved as pictures do not.
#include "engine/ImageFileCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace beatfall {
namespace {

// Builds one PNG chunk: the length of the data with the high byte first, the type, the data and
// four bytes in the place of the checksum. 13 bytes of data give 00 00 00 0D. The checksum is left
// at zero and the picture still has to pass, so a check that verifies it would need real sums
// here.
std::string chunk(const char* type, const std::string& data) {
    std::string out;
    const auto length = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(length >> shift & 0xFF));
    return out + type + data + std::string(4, '\0');
}

// The lengths are passed to std::string because the bytes contain zeros, which would otherwise end
// the text early. The header data is 3 + 1 + 9 = 13 bytes, with the width in the fourth.
std::string png(std::uint8_t width) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", std::string("\0\0\0", 3) + static_cast<char>(width) + std::string("\0\0\0\1\x08\x06\0\0\0", 9)) +
           chunk("IDAT", std::string(12, 'x')) + chunk("IEND", "");
}

// The image data is filler: the markers, the segment lengths and the size in the frame header are
// what make this file look whole. The width goes into the low byte of its field.
std::string jpeg(std::uint8_t width) {
    std::string bytes("\xFF\xD8", 2);
    bytes += std::string("\xFF\xE0\x00\x06JFIF", 8);
    bytes += std::string("\xFF\xC0\x00\x0B\x08\x00\x10\x00", 8) + static_cast<char>(width) + std::string("\x01\x01\x11\x00", 4);
    bytes += std::string("\xFF\xDA\x00\x02", 4) + std::string(40, '\x55');
    return bytes + std::string("\xFF\xD9", 2);
}

TEST(ImageFileCheck, TellsWholePicturesFromBrokenOnes) {
    testing::TempDir folder;
    const std::string whole = png(16);
    const std::string photo = jpeg(16);
    const std::pair<const char*, std::string> cases[] = {
        {"png", whole},
        {"jpeg", photo},
    };
    // The 12 bytes cut from the PNG are exactly its closing chunk, so what remains ends neatly on
    // a chunk border. The 10 cut from the JPEG take the end marker and 8 bytes of data.
    const std::pair<const char*, std::string> broken[] = {
        {"empty", ""},
        {"cut-off png", whole.substr(0, whole.size() - 12)},
        {"cut-off jpeg", photo.substr(0, photo.size() - 10)},
        {"png of width 0", png(0)},
        {"jpeg of width 0", jpeg(0)},
        {"web page", "<!DOCTYPE html><html><body>Sign in to the network</body></html>"},
        {"png signature only", whole.substr(0, 8)},
    };
    for (const auto& [name, bytes] : cases) {
        // The extension says nothing about the format, so the contents have to decide.
        const auto file = folder / (std::string(name) + ".img");
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the check reads them. Binary mode keeps the line breaks in the PNG signature as they
        // are.
        std::ofstream(file, std::ios::binary) << bytes;
        EXPECT_TRUE(ImageFileCheck::isComplete(file)) << name;
    }
    for (const auto& [name, bytes] : broken) {
        const auto file = folder / (std::string(name) + ".img");
        std::ofstream(file, std::ios::binary) << bytes;
        EXPECT_FALSE(ImageFileCheck::isComplete(file)) << name;
    }
    // A file that doesn't exist is answered with false, not with an exception.
    EXPECT_FALSE(ImageFileCheck::isComplete(folder / "missing.jpg"));
}

}  // namespace
}  // namespace beatfall
