#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace beatfall {

// Bytes as lower-case hexadecimal text and back, as keys and signatures travel in the score API.
class HexText {
public:
    static std::string encode(std::string_view bytes);
    // nullopt for an odd length or a character that is not a hexadecimal digit.
    static std::optional<std::string> decode(std::string_view text);
};

}  // namespace beatfall
