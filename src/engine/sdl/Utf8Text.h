#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace beatfall {

// UTF-8 reading for text layout. Labels come from settings, content files and the network, so broken bytes are
// expected now and then; they are drawn as U+FFFD instead of being handed to the shaper.
class Utf8Text {
public:
    static constexpr char32_t replacement = 0xFFFD;

    // Decodes the code point at `position` and moves past it; a malformed sequence (overlong, surrogate, beyond
    // U+10FFFF, truncated) reads as `replacement` and consumes one byte.
    static char32_t next(std::string_view text, std::size_t& position);
    static bool isValid(std::string_view text);
    // The text with every malformed sequence replaced by U+FFFD.
    static std::string sanitized(std::string_view text);

private:
    static bool decodeOne(std::string_view text, std::size_t position, char32_t& codePoint, std::size_t& length);
};

}  // namespace beatfall
