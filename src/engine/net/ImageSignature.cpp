/*
 * Compares the start of a buffer with fixed PNG and JPEG signatures and names the format that
 * matches, or Unknown when neither does.
 */
#include "engine/net/ImageSignature.h"

#include <algorithm>
#include <array>

namespace beatfall {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Start of image followed by the first marker's lead byte.
constexpr std::array<unsigned char, 3> kJpegSignature{0xff, 0xd8, 0xff};

template <std::size_t Size>
bool startsWith(std::span<const unsigned char> bytes, const std::array<unsigned char, Size>& signature) {
    // The size test comes first because std::equal would read past the end of a shorter buffer;
    // empty input matches nothing.
    return bytes.size() >= Size && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

ImageFormat ImageSignature::detect(std::span<const unsigned char> bytes) {
    if (startsWith(bytes, kPngSignature)) return ImageFormat::Png;
    if (startsWith(bytes, kJpegSignature)) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

}  // namespace beatfall
