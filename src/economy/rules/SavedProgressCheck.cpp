/*
 * Decides whether a save's progress could have come from play, throwing SaveFileError at the first
 * entry that could not. One pass over the entries settles that each name is known and its value of
 * the right kind; a second holds each value to its range or text form. Between them the song list
 * is parsed for the score ceilings that the second pass applies to best scores. Nothing here
 * writes to the store.
 */
#include "economy/rules/SavedProgressCheck.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "economy/rules/DBUtils.h"
#include "economy/rules/ProgressKeys.h"
#include "economy/rules/SaveFileError.h"
#include "economy/rules/SongIdList.h"
#include "economy/rules/VisualItems.h"
#include "game/CategoryItem.h"
#include "game/JsonHelper.h"
#include "game/MusicItemWrapper.h"
#include "game/TimeUtils.h"

namespace beatfall {
namespace {

using Json = nlohmann::json;
using Kind = ProgressKeys::Kind;
using Ceilings = std::map<std::int32_t, std::int64_t>;

// A results dialog gives each of the four rewards of a song in three rungs.
constexpr std::int64_t kMostOfAReward = 3;
constexpr std::int64_t kMost = std::numeric_limits<int>::max();

// Both ends belong to the range.
struct Range {
    std::int64_t lowest;
    std::int64_t highest;
};
constexpr Range kCount{0, kMost};
constexpr Range kFlag{0, 1};

struct SongKey {
    std::string_view prefix;
    std::int32_t id;
};

[[noreturn]] void refuse(std::string_view name, const std::string& why) {
    throw SaveFileError("the save's \"" + std::string(name) + "\" " + why + ", which play never stores");
}

// Accepts an id only in the spelling std::to_string gives it: "012" parses to 12 but is refused,
// as "12" differs from it. The check of the end refuses "12x", where from_chars stops at the x
// without an error.
std::optional<std::int32_t> songIdIn(std::string_view text) {
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    const bool whole = !text.empty() && error == std::errc() && end == text.data() + text.size();
    if (!whole || std::to_string(id) != text) return std::nullopt;
    return id;
}

// A prefix whose remainder is no id does not end the search, since another prefix may still fit
// the name.
std::optional<SongKey> songKeyOf(std::string_view name) {
    for (std::string_view prefix : ProgressKeys::kSongPrefixes) {
        if (!name.starts_with(prefix)) continue;
        if (const std::optional<std::int32_t> id = songIdIn(name.substr(prefix.size()))) return SongKey{prefix, *id};
    }
    return std::nullopt;
}

// Comparing with each whole name keeps out item numbers beyond the count, which a test of the
// prefix would let through.
bool isOwnedItemKey(std::string_view name) {
    for (std::int32_t item = 1; item <= ProgressKeys::kVisualItemCount; ++item) {
        if (name == ProgressKeys::ofSong(ProgressKeys::kOwnedVisualItemPrefix, item)) return true;
    }
    return false;
}

std::optional<Kind> kindOf(std::string_view name) {
    for (const auto& key : ProgressKeys::kGlobalKeys) {
        if (key.name == name) return key.kind;
    }
    if (songKeyOf(name) || isOwnedItemKey(name)) return Kind::Integer;
    return std::nullopt;
}

// The unsigned case comes first because nlohmann::json parses non-negative integers as unsigned:
// 18446744073709551615 read as signed would become -1 and pass. A number written 3.0 is a float
// and does not fit.
bool fitsInt(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMost);
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= kMost;
}

// The score ceiling of each song the save's song list holds; the list is checked first.
Ceilings ceilingsOf(const Json& progress) {
    // Without a song list there are no ceilings, and songRange then allows a best up to kMost.
    Ceilings ceilings;
    const auto list = progress.find(ProgressKeys::kSongList);
    if (list == progress.end() || list->get<std::string>().empty()) return ceilings;
    try {
        for (const MusicItemWrapper& song : JsonHelper::FromJson<MusicItemWrapper>(list->get<std::string>())) {
            // When an id repeats in the list, emplace keeps the ceiling of its first entry.
            ceilings.emplace(song.id, song.msl);
        }
    } catch (const std::exception& error) {
        refuse(ProgressKeys::kSongList, std::string("is not a readable song list (") + error.what() + ")");
    }
    return ceilings;
}

Range songRange(const SongKey& key, const Ceilings& ceilings) {
    if (key.prefix == ProgressKeys::kUnlockedPrefix) return kFlag;
    if (key.prefix != ProgressKeys::kBestPrefix) return {0, kMostOfAReward};
    const auto ceiling = ceilings.find(key.id);
    return {0, ceiling == ceilings.end() ? kMost : ceiling->second};
}

// An integer key that no branch names falls through to kCount, so one with a tighter limit needs
// its own branch.
Range integerRange(std::string_view name, const Ceilings& ceilings) {
    if (const std::optional<SongKey> song = songKeyOf(name)) return songRange(*song, ceilings);
    if (isOwnedItemKey(name) || name == ProgressKeys::kHasActiveTimer || name == ProgressKeys::kMenuReached) {
        return kFlag;
    }
    if (name == ProgressKeys::kDataVersion) return {0, ProgressKeys::kCurrentDataVersion};
    if (name == ProgressKeys::kActiveVisualItem) return {VisualItems::kDefaultItem, VisualItems::kItemCount};
    if (name == ProgressKeys::kTotalScore) return {0, DBUtils::kLowestIncredibleTotal - 1};
    return kCount;  // the wallet and the video counts
}

void checkInteger(std::string_view name, std::int64_t value, const Ceilings& ceilings) {
    const Range range = integerRange(name, ceilings);
    // With a ceiling of 50, a best of 50 returns here, 51 is refused below, and 69 passes by the
    // exception.
    if (value >= range.lowest && value <= range.highest) return;
    const std::optional<SongKey> song = songKeyOf(name);
    // A best above the ceiling is stored as 69, whatever the ceiling.
    if (song && song->prefix == ProgressKeys::kBestPrefix && value == DBUtils::kIncredibleBest) return;
    refuse(name, "holds " + std::to_string(value) + ", outside " + std::to_string(range.lowest) + " to " +
                     std::to_string(range.highest));
}

template <class Record>
bool isReadableList(const std::string& text) {
    try {
        // The parsed records are dropped; whether FromJson throws is the whole answer.
        JsonHelper::FromJson<Record>(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The song list has no test here because ceilingsOf has already parsed it. A text key that no
// branch names passes with any content.
void checkText(std::string_view name, const std::string& text) {
    if (name == ProgressKeys::kCategories && !text.empty() && !isReadableList<CategoryItem>(text)) {
        refuse(name, "is not a readable category list");
    }
    const bool idList = name == ProgressKeys::kUnlockedIds || name == ProgressKeys::kRecordIds;
    if (idList && !SongIdList::parse(text)) refuse(name, "is not a list of song ids");
    const bool instant = name == ProgressKeys::kTimerStart || name == ProgressKeys::kLastWheelTurn ||
                         name == ProgressKeys::kAdHourStart || name == ProgressKeys::kAdDayStart ||
                         name == ProgressKeys::kLastAdTime;
    if (instant && !TimeUtils::fromStoredText(text)) refuse(name, "\"" + text + "\" is not an instant");
}

}  // namespace

void SavedProgressCheck::refuseImpossible(const Json& progress) {
    // Kinds must be settled before ceilingsOf and the second loop run: their get calls on a value
    // of another kind would throw a JSON error instead of SaveFileError.
    for (const auto& [name, value] : progress.items()) {
        const std::optional<Kind> kind = kindOf(name);
        if (!kind) throw SaveFileError("the save holds \"" + name + "\", which is not part of a player's progress");
        const bool fits = *kind == Kind::Text ? value.is_string() : fitsInt(value);
        if (!fits) throw SaveFileError("the save holds a value of the wrong kind under \"" + name + "\"");
    }
    const Ceilings ceilings = ceilingsOf(progress);
    for (const auto& [name, value] : progress.items()) {
        if (value.is_string()) {
            checkText(name, value.get<std::string>());
        } else {
            checkInteger(name, value.get<std::int64_t>(), ceilings);
        }
    }
}

}  // namespace beatfall
