/*
 * Turns a song's three optional digests into a JSON object and back, with the key names shared by
 * both directions so that what is written can be read again. The format of a single digest is left
 * to FileDigest.
 */
#include "game/SongFileDigests.h"

#include <string>

#include "game/RecordFields.h"
#include "game/RecordFormatError.h"

namespace beatfall {
namespace {

constexpr const char* kLevel = "level";
constexpr const char* kPreview = "preview";
constexpr const char* kMusic = "music";

// Returns before touching the member when there is nothing to read, so it stays an empty optional.
void readDigest(const nlohmann::json& files, const char* key, std::optional<FileDigest>& member) {
    const auto found = files.find(key);
    if (found == files.end() || found->is_null()) return;
    member = FileDigest::fromJsonValue(*found, std::string("the digest of the ") + key + " file");
}

void writeDigest(nlohmann::ordered_json& out, const char* key, const std::optional<FileDigest>& member) {
    if (member) out[key] = member->toJsonValue();
}

}  // namespace

nlohmann::ordered_json SongFileDigests::toJsonValue() const {
    // Made an object up front, so that with no digest known the result is {} and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    writeDigest(out, kLevel, level);
    writeDigest(out, kPreview, preview);
    writeDigest(out, kMusic, music);
    return out;
}

SongFileDigests SongFileDigests::fromJsonValue(const nlohmann::json& value) {
    // Checked first, because find() on an array or a number reports "not found", which would pass
    // as three unknown digests.
    if (!value.is_object()) {
        throw RecordFormatError("a song's file digests are " + RecordFields::describe(value) + ", not an object");
    }
    SongFileDigests digests;
    readDigest(value, kLevel, digests.level);
    readDigest(value, kPreview, digests.preview);
    readDigest(value, kMusic, digests.music);
    return digests;
}

}  // namespace beatfall
