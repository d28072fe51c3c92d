#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace beatfall {

// The player's progress as one readable JSON file, for backups and for support to read: every stored record,
// wallet count, song unlock and timer, under its stored name with its stored value, sealed with a keyed hash
// (HMAC-SHA-256) under the build setting "saveSealKey" (32 bytes, base64). Only a file the game wrote, unchanged,
// is imported: an edited one, one sealed under another key, or one that is not a save is refused with a message
// and nothing changes. White space and key order do not matter to the seal.
//
//   { "beatfallSave": 3, "exportedAt": <ms since 1970 UTC>, "progress": { "PREF_COIN_COUNT": 120, ... },
//     "replays": { "<song id>": "<the best play's replay file, base64>", ... }, "seal": "<64 hex digits>" }
class ProgressSave {
public:
    static constexpr const char* kSealKeySetting = "saveSealKey";
    static constexpr std::int64_t kFormat = 3;
    // The second format, still imported: it carried no best plays' replays.
    static constexpr std::int64_t kFormatWithoutReplays = 2;
    // The first format, still imported: it did not carry the start-up keys (the menu reached, the data version).
    static constexpr std::int64_t kFormatWithoutStartUp = 1;
    // Far above any player's progress (a thousand songs make some 700 kB, and their best replays some 25 MB in
    // base64), low enough that reading a save never takes much memory.
    static constexpr std::size_t kMostBytes = 64 * 1024 * 1024;

    // The best plays' replay files by song id, as their bytes.
    using Replays = std::map<std::int64_t, std::string>;

    // The progress held in the installed context's store, with the best plays' replays. Throws SaveFileError when
    // the seal key is unusable.
    static std::string exportProgress(const Replays& replays = {});
    // Replaces the stored progress with the file's, all of it or nothing: keys of the progress the file does not
    // hold are removed. Throws SaveFileError, having changed nothing, when the file is larger than kMostBytes, is
    // refused (SavedProgressCheck says what it may hold), or the store cannot take it. Returns the replays the file
    // carries, for their folder to check and keep (one whose base64 does not read comes back empty).
    static Replays importProgress(std::string_view text);
    // Throws SaveFileError when a file of this many bytes cannot be a save: a reader asks before it reads.
    static void refuseOversized(std::uintmax_t bytes);
};

}  // namespace beatfall
