#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "game/FileDigest.h"

namespace beatfall {

// What a song list may say of a song's three files, each on its own: the level file (as served, enciphered), the
// preview and the full audio (the file at the level's musicUrl). A list written before these existed, or a server
// that gives only some, leaves the others unknown; an unknown file is checked by what it holds alone.
class SongFileDigests {
public:
    std::optional<FileDigest> level;
    std::optional<FileDigest> preview;
    std::optional<FileDigest> music;

    bool empty() const { return !level && !preview && !music; }

    // {"level": {...}, "preview": {...}, "music": {...}}, the known ones only.
    nlohmann::ordered_json toJsonValue() const;
    // Absent or null keys stay unknown, unknown keys are ignored; throws RecordFormatError for a value that is not
    // a digest.
    static SongFileDigests fromJsonValue(const nlohmann::json& value);

    bool operator==(const SongFileDigests&) const = default;
};

}  // namespace beatfall
