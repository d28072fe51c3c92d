/*
 * Makes, writes, reads and compares a file's size and SHA-256. What fromJsonValue lets through has
 * a size of 0 or more and a lower-case hash, and mismatchOf relies on that when it compares the
 * hashes as plain text.
 */
#include "game/FileDigest.h"

#include <algorithm>
#include <cctype>

#include "engine/storage/Sha256.h"
#include "game/RecordFields.h"
#include "game/RecordFormatError.h"

namespace beatfall {

FileDigest FileDigest::ofBytes(std::string_view bytes) {
    return FileDigest{static_cast<std::int64_t>(bytes.size()), Sha256::hexOf(bytes)};
}

nlohmann::ordered_json FileDigest::toJsonValue() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["size"] = size;
    out["sha256"] = sha256;
    return out;
}

FileDigest FileDigest::fromJsonValue(const nlohmann::json& value, std::string_view what) {
    const std::string record(what);
    if (!value.is_object()) {
        throw RecordFormatError(record + " is " + RecordFields::describe(value) + ", not an object");
    }
    const RecordFields fields(value, record);
    FileDigest digest;
    // An absent key leaves the value as it was, so -1 marks a missing size; the default 0 would
    // pass for an empty file.
    digest.size = -1;
    fields.read("size", digest.size);
    fields.read("sha256", digest.sha256);
    if (digest.size < 0) throw RecordFormatError(record + " has no size of 0 bytes or more");
    // True for an empty text as well, so the length check below is what refuses a missing hash.
    // The cast matters because isxdigit is undefined for negative char values.
    const bool hex = std::all_of(digest.sha256.begin(), digest.sha256.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if (digest.sha256.size() != Sha256::kHexDigits || !hex) {
        throw RecordFormatError(record + " has no SHA-256 of 64 hexadecimal digits");
    }
    std::transform(digest.sha256.begin(), digest.sha256.end(), digest.sha256.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return digest;
}

std::string FileDigest::mismatchOf(const FileDigest& received) const {
    // Size goes first because it says more: 900 bytes received of 1000 is reported with both
    // numbers, where the hash could only say that something differs.
    if (received.size != size) {
        return "it is " + std::to_string(received.size) + " bytes, the song list gives " + std::to_string(size);
    }
    if (received.sha256 != sha256) return "its SHA-256 is not the one the song list gives";
    return {};
}

}  // namespace beatfall
