/*
 * Turns the text of a setting into one key name per lane and keeps the result for each lane count.
 * The constructor fills every supported count, from the settings or else from the defaults, and
 * useKeys can then replace one count at a time. Both go through parse and store a list only when
 * its length equals the lane count, which publish relies on when it pairs keys with centres.
 */
#include "game/LaneKeys.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/KeyPointBindings.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace beatfall {
namespace {

// Indexed by the lane count less kMinLanes, so the entries must stay in step with kMinLanes and
// kMaxLanes.
const char* const kDefaultKeys[] = {"DFJK", "SDFJK", "SDFJKL"};
// The punctuation keys of a keyboard's letter block, which are named by the character they type.
constexpr std::string_view kPunctuationKeys = "-=[]\\;'`./";

}  // namespace

LaneKeys::LaneKeys(const Settings& settings) {
    for (int lanes = kMinLanes; lanes <= kMaxLanes; ++lanes) {
        const std::string name = "laneKeys" + std::to_string(lanes);
        const char* fallback = kDefaultKeys[lanes - kMinLanes];
        std::vector<std::string> keys = parse(settings.text(name, fallback), name);
        // A repeated key arrives here as an empty list, so "DDFJ" is refused just as the too short
        // "DFJ" is.
        if (static_cast<int>(keys.size()) != lanes) {
            Log::warning("setting ", name, " needs ", lanes, " different keys; using ", fallback);
            keys = parse(fallback, name);
        }
        keys_.at(static_cast<std::size_t>(lanes)) = std::move(keys);
    }
}

std::vector<std::string> LaneKeys::parse(const std::string& letters, const std::string& settingName) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char letter = letters[i];
        if (letter == ' ' || letter == ',') continue;
        const auto byte = static_cast<unsigned char>(letter);
        // Bytes from 0x80 up are turned away first; they belong to multi-byte UTF-8 letters.
        if (byte >= 0x80 || (std::isalnum(byte) == 0 && kPunctuationKeys.find(letter) == std::string_view::npos)) {
            // A letter of another script is reported whole, not byte by byte.
            std::size_t end = i + 1;
            while (end < letters.size() && (static_cast<unsigned char>(letters[end]) & 0xC0U) == 0x80U) ++end;
            Log::warning("setting ", settingName, ": \"", letters.substr(i, end - i), "\" is not a key");
            // The loop's own increment then moves to the first byte after the letter: a two-byte
            // letter at 0 gives end = 2 and i = 1, and reading goes on at 2.
            i = end - 1;
            continue;
        }
        // Upper case makes "d" and "D" the same key for the duplicate check.
        std::string key(1, static_cast<char>(std::toupper(byte)));
        // A key twice cannot tell its lanes apart: the whole setting is refused.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return {};
        keys.push_back(std::move(key));
    }
    return keys;
}

bool LaneKeys::useKeys(int lanes, const std::string& letters) {
    if (lanes < kMinLanes || lanes > kMaxLanes) return false;
    std::vector<std::string> keys = parse(letters, "laneKeys" + std::to_string(lanes));
    // The length check also refuses separators and skipped characters: "D F J K" yields four keys
    // but has seven characters.
    if (static_cast<int>(keys.size()) != lanes || letters.size() != static_cast<std::size_t>(lanes)) return false;
    keys_.at(static_cast<std::size_t>(lanes)) = std::move(keys);
    return true;
}

bool LaneKeys::isLaneKey(const std::string& name) {
    if (name.size() != 1) return false;
    const auto byte = static_cast<unsigned char>(name[0]);
    return byte < 0x80 && (std::isalnum(byte) != 0 || kPunctuationKeys.find(name[0]) != std::string_view::npos);
}

std::string LaneKeys::lettersFor(int lanes) const {
    std::string letters;
    for (const std::string& key : keysFor(lanes)) letters += key;
    return letters;
}

const std::vector<std::string>& LaneKeys::keysFor(int lanes) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::vector<std::string> none;
    if (lanes < kMinLanes || lanes > kMaxLanes) return none;
    return keys_.at(static_cast<std::size_t>(lanes));
}

void LaneKeys::publish(const std::vector<Vec2>& laneCentres, KeyPointBindings& bindings) const {
    const std::vector<std::string>& keys = keysFor(static_cast<int>(laneCentres.size()));
    std::vector<KeyPointBinding> bound;
    bound.reserve(keys.size());
    for (std::size_t lane = 0; lane < keys.size(); ++lane) bound.push_back({keys[lane], laneCentres[lane]});
    bindings.set(std::move(bound));
}

}  // namespace beatfall
