#include "engine/audio/Mp3Signature.h"

#include <cctype>

namespace beatfall {
namespace {

constexpr std::size_t kId3HeaderSize = 10;

bool isId3Tag(std::span<const unsigned char> bytes) {
    return bytes.size() >= kId3HeaderSize && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3';
}

// The tag's size is stored as four 7-bit bytes; a footer adds another ten.
std::size_t id3TagSize(std::span<const unsigned char> bytes) {
    const std::size_t body = (std::size_t{bytes[6]} & 0x7f) << 21 | (std::size_t{bytes[7]} & 0x7f) << 14 |
                             (std::size_t{bytes[8]} & 0x7f) << 7 | (std::size_t{bytes[9]} & 0x7f);
    const bool hasFooter = (bytes[5] & 0x10) != 0;
    return kId3HeaderSize + body + (hasFooter ? kId3HeaderSize : 0);
}

}  // namespace

std::string Mp3Signature::check(std::span<const unsigned char> start) {
    if (start.empty()) return "the data is empty";
    std::size_t offset = 0;
    while (isId3Tag(start.subspan(offset))) {
        offset += id3TagSize(start.subspan(offset));
        if (offset >= start.size()) {
            // A tag that fills the whole probe (cover art) may well be followed by audio; a short input is done.
            return start.size() >= kProbeBytes ? std::string() : "no MPEG audio frame follows the tags";
        }
    }
    while (offset < start.size() && start[offset] == 0) ++offset;
    if (offset >= start.size()) return "no MPEG audio frame follows the tags";
    if (isFrameHeader(start.subspan(offset))) return {};
    return "not an MP3 stream (it starts with " + describe(start.subspan(offset)) + ")";
}

bool Mp3Signature::isFrameHeader(std::span<const unsigned char> bytes) {
    if (bytes.size() < 4) return false;
    const bool sync = bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0;
    const int version = (bytes[1] >> 3) & 0x3;
    const int layer = (bytes[1] >> 1) & 0x3;
    const int bitrateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 0x3;
    return sync && version != 1 && layer != 0 && bitrateIndex != 0xf && rateIndex != 0x3;
}

// The first bytes as text when they are printable ("RIFF", "<!DO"), otherwise in hexadecimal.
std::string Mp3Signature::describe(std::span<const unsigned char> bytes) {
    const auto shown = bytes.first(bytes.size() < 4 ? bytes.size() : 4);
    bool printable = true;
    for (unsigned char byte : shown) printable = printable && std::isprint(byte);
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about `"\"" + text + "\""`.
    std::string text;
    if (printable) {
        text += '"';
        text.append(shown.begin(), shown.end());
        text += '"';
        return text;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    text += "bytes";
    for (unsigned char byte : shown) {
        text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xf];
    }
    return text;
}

}  // namespace beatfall
