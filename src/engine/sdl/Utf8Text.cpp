/*
 * Decodes and rewrites UTF-8 one code point at a time. Reading goes through decodeOne, which
 * judges a single sequence without moving on; next and isValid advance the position themselves and
 * so agree on what counts as malformed. sanitized checks the whole text first and re-encodes it
 * through next and append only when that check fails.
 */
#include "engine/sdl/Utf8Text.h"

namespace beatfall {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// Picks the shortest form by range: U+0633 takes two bytes, 0xC0 | 0x18 and 0x80 | 0x33, giving D8
// B3.
void append(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (codePoint >> 6U)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (codePoint >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (codePoint >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
}

}  // namespace

// Needs position < text.size(). The out values count only when it returns true, as a failure may
// leave them half filled.
bool Utf8Text::decodeOne(std::string_view text, std::size_t position, char32_t& codePoint, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[position]);
    char32_t minimum = 0;
    if (lead < 0x80U) {
        codePoint = lead;
        length = 1;
        return true;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        codePoint = lead & 0x1FU;
        length = 2;
        minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        codePoint = lead & 0x0FU;
        length = 3;
        minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        codePoint = lead & 0x07U;
        length = 4;
        minimum = 0x10000;
    } else {
        return false;
    }
    // Must precede the loop, which indexes up to length - 1 bytes past the lead.
    if (position + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[position + i]);
        if (!isContinuation(byte)) return false;
        codePoint = (codePoint << 6U) | (byte & 0x3FU);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The minimum turns away overlong forms: C0 AF decodes to 0x2F, below the 0x80 a two-byte
    // sequence must reach.
    return codePoint >= minimum && codePoint <= 0x10FFFF && !surrogate;
}

char32_t Utf8Text::next(std::string_view text, std::size_t& position) {
    char32_t codePoint = 0;
    std::size_t length = 0;
    if (decodeOne(text, position, codePoint, length)) {
        position += length;
        return codePoint;
    }
    // Decoding picks up at the very next byte, so E2 82 41 reads as two replacements and then 'A'.
    ++position;
    return replacement;
}

bool Utf8Text::isValid(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        char32_t codePoint = 0;
        std::size_t length = 0;
        if (!decodeOne(text, position, codePoint, length)) return false;
        position += length;
    }
    return true;
}

std::string Utf8Text::sanitized(std::string_view text) {
    if (isValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t position = 0;
    while (position < text.size()) append(out, next(text, position));
    return out;
}

}  // namespace beatfall
