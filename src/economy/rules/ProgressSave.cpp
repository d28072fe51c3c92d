#include "economy/rules/ProgressSave.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartRechargeTimer.h"
#include "economy/rules/ProgressKeys.h"
#include "economy/rules/SaveFileError.h"
#include "economy/rules/SavedProgressCheck.h"
#include "economy/rules/SongIdList.h"
#include "economy/rules/SongRecordIds.h"
#include "economy/rules/SongUnlocks.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"
#include "game/TimeUtils.h"

namespace beatfall {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using Kind = ProgressKeys::Kind;
using SealKey = std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>;
using Seal = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

constexpr const char* kFormatKey = "beatfallSave";
constexpr const char* kExportedAtKey = "exportedAt";
constexpr const char* kProgressKey = "progress";
constexpr const char* kSealKey = "seal";
constexpr const char* kReplaysKey = "replays";

PreferenceStore& store() { return GameContext::current().store(); }

// The key wiped when it goes out of scope.
class HeldKey {
public:
    // Refuses a setting that is absent or does not decode to exactly 32 bytes. In this padded
    // base64 variant such a key is 44 characters long, the last one a '='.
    HeldKey() {
        if (sodium_init() < 0) throw SaveFileError("the save cannot be sealed: libsodium does not start");
        const Settings* settings = GameContext::current().settings;
        const std::string text = settings == nullptr ? std::string() : settings->text(ProgressSave::kSealKeySetting);
        if (text.empty()) throw SaveFileError("the setting \"saveSealKey\" is missing, so saves cannot be sealed");
        // Three bytes of room beyond a key: a setting of 33 to 35 bytes still decodes and is
        // turned down by the length test, while a longer one makes the decoder itself fail.
        std::array<unsigned char, SealKey{}.size() + 3> bytes{};
        std::size_t length = 0;
        const char* end = nullptr;
        const int result = sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                                             &end, sodium_base64_VARIANT_ORIGINAL);
        // Given an end pointer, the decoder stops at the first character outside its alphabet and
        // can still report success, so the end must also lie just past the setting's last
        // character.
        const bool whole = result == 0 && end == text.data() + text.size() && length == key_.size();
        std::copy_n(bytes.begin(), key_.size(), key_.begin());
        // Wiped before the throw below, so a refused setting leaves no decoded bytes in this
        // buffer either.
        sodium_memzero(bytes.data(), bytes.size());
        if (!whole) throw SaveFileError("the setting \"saveSealKey\" is not 32 bytes in base64");
    }
    ~HeldKey() { sodium_memzero(key_.data(), key_.size()); }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    const SealKey& bytes() const { return key_; }

private:
    SealKey key_{};
};

// The sealed bytes: the file without its seal, keys sorted, no white space, only ASCII.
std::string canonical(const Json& unsealed) { return unsealed.dump(-1, ' ', true); }

// The key is loaded for each call and wiped on return. An unusable setting throws SaveFileError
// from here, which on import is still before the first write.
Seal sealOf(const Json& unsealed) {
    const HeldKey key;
    const std::string bytes = canonical(unsealed);
    Seal seal{};
    crypto_auth_hmacsha256(seal.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                           key.bytes().data());
    return seal;
}

std::string hex(const Seal& bytes) {
    // Two digits for each of the 32 bytes plus the terminating zero sodium_bin2hex writes; the
    // returned string drops that zero and has 64 characters.
    std::array<char, Seal{}.size() * 2 + 1> text{};
    sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
    return std::string(text.data(), bytes.size() * 2);
}

// False unless the seal is exactly 64 hex digits, of either case: too few fail or leave the length
// short, too many do not fit the buffer, and any other character stops the decoder before the end.
// The final comparison takes the same time wherever the bytes differ.
bool sealMatches(const Json& unsealed, const std::string& sealText) {
    Seal given{};
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(given.data(), given.size(), sealText.data(), sealText.size(), nullptr, &length, &end) != 0 ||
        length != given.size() || end != sealText.data() + sealText.size()) {
        return false;
    }
    const auto expected = sealOf(unsealed);
    return sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// Every song that can have per-song keys, from every list that names songs: each is named by two of them, so
// one damaged list hides none.
std::vector<std::int32_t> songIds() {
    std::vector<std::int32_t> ids = SongUnlocks::unlockedIds();
    const std::vector<std::int32_t> withRecords = SongRecordIds::ids();
    ids.insert(ids.end(), withRecords.begin(), withRecords.end());
    for (const MusicItemWrapper& song : DBUtils::getDbMusic()) ids.push_back(song.id);
    SongIdList::normalise(ids);
    return ids;
}

struct ProgressKey {
    std::string name;
    Kind kind;
};

// Builds the names to look for, since the store cannot list its own. A name added here must be
// recognised by kindOf as well, or import refuses the files export writes.
std::vector<ProgressKey> keysOfStore() {
    std::vector<ProgressKey> keys;
    for (const auto& key : ProgressKeys::kGlobalKeys) keys.push_back({std::string(key.name), key.kind});
    for (std::int32_t item = 1; item <= ProgressKeys::kVisualItemCount; ++item) {
        keys.push_back({ProgressKeys::ofSong(ProgressKeys::kOwnedVisualItemPrefix, item), Kind::Integer});
    }
    for (std::int32_t id : songIds()) {
        for (std::string_view prefix : ProgressKeys::kSongPrefixes) {
            keys.push_back({ProgressKeys::ofSong(prefix, id), Kind::Integer});
        }
    }
    return keys;
}

// A stored text that is not UTF-8 cannot go into JSON as it is; its bad bytes become U+FFFD (logged).
Json textValue(const std::string& name, const std::string& text) {
    // A trial run: nlohmann checks UTF-8 when it writes a string, not when it stores one, so bad
    // bytes show up only as a type_error from dump.
    try {
        (void)Json(text).dump();
        return text;
    } catch (const Json::type_error&) {
        Log::warning("save: \"", name, "\" holds bytes that are not UTF-8; they are exported as U+FFFD");
        return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

// The stored progress in the order of keysOfStore; absent keys are left out.
OrderedJson progressOfStore() {
    OrderedJson progress = OrderedJson::object();
    for (const ProgressKey& key : keysOfStore()) {
        // Asked first because the getters would answer with their defaults, and an absent record
        // would then come back from an import as a stored 0 or empty text.
        if (!store().hasKey(key.name)) continue;
        if (key.kind == Kind::Integer) {
            progress[key.name] = store().getInt(key.name, 0);
        } else {
            progress[key.name] = textValue(key.name, store().getString(key.name, ""));
        }
    }
    return progress;
}

// Makes the store hold exactly `wanted` of the progress, given that it holds `present` now: in one batch, so
// an import cut short (the process killed, the disk full) leaves the progress from before, never a mix.
void writeProgress(const Json& wanted, const Json& present) {
    PreferenceStore::Batch batch(store());
    // The timer keeps its records as it last read them; nothing reads them while the batch holds the store.
    HeartRechargeTimer::forgetStoredStart();
    for (const auto& [name, value] : present.items()) {
        if (!wanted.contains(name)) store().deleteKey(name);
    }
    for (const auto& [name, value] : wanted.items()) {
        if (value.is_string()) {
            store().setString(name, value.get<std::string>());
        } else {
            store().setInt(name, value.get<int>());
        }
    }
    batch.commit();
}

Json parsedSave(std::string_view text) {
    ProgressSave::refuseOversized(text.size());
    Json save = Json::parse(text, nullptr, false);
    if (save.is_discarded() || !save.is_object())
        throw SaveFileError("this is not a Beatfall save (not a JSON object)");
    const auto format = save.find(kFormatKey);
    if (format == save.end() || !format->is_number_integer()) {
        throw SaveFileError("this is not a Beatfall save (no \"beatfallSave\" mark)");
    }
    const std::int64_t version = format->get<std::int64_t>();
    if (version != ProgressSave::kFormat && version != ProgressSave::kFormatWithoutReplays &&
        version != ProgressSave::kFormatWithoutStartUp) {
        throw SaveFileError("this save was made by another version of the game (format " + format->dump() + ")");
    }
    const auto seal = save.find(kSealKey);
    if (seal == save.end() || !seal->is_string()) throw SaveFileError("this save has no seal");
    const auto progress = save.find(kProgressKey);
    if (progress == save.end() || !progress->is_object()) throw SaveFileError("this save holds no progress");
    const auto replays = save.find(kReplaysKey);
    if (replays != save.end() && !replays->is_object()) throw SaveFileError("this save's replays are not a list");
    return save;
}

std::string base64Of(const std::string& bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();  // the terminating zero
    return text;
}

// Empty when the text is not base64: the replay's own reader then refuses it as damaged.
std::string bytesOfBase64(const std::string& text) {
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return {};
    }
    bytes.resize(length);
    return bytes;
}

// The replays of a sealed save: each named by a song id (1 or more) and written as text, or the file is refused.
ProgressSave::Replays replaysOf(const Json& save) {
    ProgressSave::Replays replays;
    const auto found = save.find(kReplaysKey);
    if (found == save.end()) return replays;
    for (const auto& [name, value] : found->items()) {
        std::int64_t id = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        if (error != std::errc() || end != name.data() + name.size() || id < 1 || !value.is_string()) {
            throw SaveFileError("this save holds a replay under \"" + name + "\", which names no song");
        }
        replays[id] = bytesOfBase64(value.get<std::string>());
    }
    return replays;
}

// A save of the first format holds no start-up keys. One that holds a heart count came from a game past its
// start-up (only start-up and play write hearts, after the data is brought up to date): it takes the menu as
// reached and the data as current, so the restored folder does not start as a first launch. Otherwise what the
// store holds of them stays.
void addStartUpKeys(Json& wanted, const Json& present) {
    for (const char* name : {ProgressKeys::kMenuReached, ProgressKeys::kDataVersion}) {
        if (present.contains(name)) wanted[name] = present[name];
    }
    if (!wanted.contains(ProgressKeys::kHearts)) return;
    wanted[ProgressKeys::kMenuReached] = 1;
    wanted[ProgressKeys::kDataVersion] = ProgressKeys::kCurrentDataVersion;
}

}  // namespace

std::string ProgressSave::exportProgress(const Replays& replays) {
    OrderedJson save = OrderedJson::object();
    save[kFormatKey] = kFormat;
    save[kExportedAtKey] = TimeUtils::CurrentTimeMillis();
    save[kProgressKey] = progressOfStore();
    OrderedJson replayTexts = OrderedJson::object();
    for (const auto& [songId, bytes] : replays) replayTexts[std::to_string(songId)] = base64Of(bytes);
    save[kReplaysKey] = std::move(replayTexts);
    save[kSealKey] = hex(sealOf(Json::parse(save.dump())));
    return save.dump(2) + "\n";
}

void ProgressSave::refuseOversized(std::uintmax_t bytes) {
    if (bytes <= kMostBytes) return;
    throw SaveFileError("this file is " + std::to_string(bytes) + " bytes; a save is at most " +
                        std::to_string(kMostBytes));
}

ProgressSave::Replays ProgressSave::importProgress(std::string_view text) {
    Json save = parsedSave(text);
    const std::string seal = save[kSealKey].get<std::string>();
    save.erase(kSealKey);
    if (!sealMatches(save, seal)) {
        throw SaveFileError("this save was changed after the game wrote it (or sealed under another key)");
    }
    Json& wanted = save[kProgressKey];
    SavedProgressCheck::refuseImpossible(wanted);
    Replays replays = replaysOf(save);

    const Json before = Json::parse(progressOfStore().dump());
    if (save[kFormatKey] == kFormatWithoutStartUp) addStartUpKeys(wanted, before);
    try {
        writeProgress(wanted, before);
    } catch (const PreferenceStoreError& error) {
        throw SaveFileError(std::string("the store could not take the save (") + error.what() +
                            "); the progress from before is kept");
    }
    return replays;
}

}  // namespace beatfall
