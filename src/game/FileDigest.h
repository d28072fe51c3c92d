#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace beatfall {

// A file's size and SHA-256 as a song list gives them: what a download must be, byte for byte, so that a file cut
// short, padded, spliced from two versions or altered on the way is told from the one that was published.
class FileDigest {
public:
    std::int64_t size = 0;
    // 64 lower-case hexadecimal digits.
    std::string sha256;

    static FileDigest ofBytes(std::string_view bytes);

    // {"size": n, "sha256": "..."}.
    nlohmann::ordered_json toJsonValue() const;
    // Throws RecordFormatError naming `what` for anything but a size of 0 or more and 64 hexadecimal digits (upper
    // case is read as lower).
    static FileDigest fromJsonValue(const nlohmann::json& value, std::string_view what);

    // Empty when `received` is this file, otherwise why not, in plain words.
    std::string mismatchOf(const FileDigest& received) const;

    bool operator==(const FileDigest&) const = default;
};

}  // namespace beatfall
