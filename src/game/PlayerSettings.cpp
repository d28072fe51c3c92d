/*
 * Reads and writes the player's choices in the preference store, falling back to the build's
 * settings or fixed defaults when nothing usable is stored. Nothing is cached: each getter asks
 * the store again, so a change shows at the next read. Numbers are clamped when written and
 * checked against the same range when read, so a value out of range in the store is logged and
 * replaced by the fallback, not clamped.
 */
#include "game/PlayerSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/storage/PreferenceStore.h"

namespace beatfall {
namespace {

constexpr const char* kBuildOffsetSetting = "audioOffsetMs";

// One store key per lane count, the count being appended to the common prefix.
std::string laneKeysKey(int lanes) { return PlayerSettings::kLaneKeysKey + std::to_string(lanes); }

}  // namespace

PlayerSettings::PlayerSettings(PreferenceStore& store, const Settings& build, bool hasKeyboard)
    : store_(store), build_(build), hasKeyboard_(hasKeyboard) {}

int PlayerSettings::readInt(const char* key, int fallback, int lowest, int highest) const {
    // A sentinel no setting takes tells a stored value from none without a second read.
    const int value = store_.getInt(key, INT_MIN);
    if (value == INT_MIN) return fallback;
    if (value < lowest || value > highest) {
        Log::warning("player settings: \"", key, "\" holds ", value, ", outside ", lowest, "..", highest,
                     "; using ", fallback);
        return fallback;
    }
    return value;
}

bool PlayerSettings::readFlag(const char* key, bool fallback) const {
    // Only 0 and 1 are accepted; a stored 2 counts as out of range and gives the fallback.
    return readInt(key, fallback ? 1 : 0, 0, 1) == 1;
}

void PlayerSettings::writeFlag(const char* key, bool on) { store_.setInt(key, on ? 1 : 0); }

int PlayerSettings::audioOffsetMs() const {
    const double build = build_.number(kBuildOffsetSetting, 0);
    // The finite check comes first because a NaN would pass through the clamp and has no integer
    // to round to. The clamp comes before the rounding so that the fallback lies within the range
    // allowed for stored values.
    const int fallback = std::isfinite(build)
                             ? static_cast<int>(std::lround(std::clamp(build, -1.0 * kMaxAudioOffsetMs,
                                                                       1.0 * kMaxAudioOffsetMs)))
                             : 0;
    return readInt(kAudioOffsetKey, fallback, -kMaxAudioOffsetMs, kMaxAudioOffsetMs);
}

void PlayerSettings::setAudioOffsetMs(int milliseconds) {
    store_.setInt(kAudioOffsetKey, std::clamp(milliseconds, -kMaxAudioOffsetMs, kMaxAudioOffsetMs));
}

int PlayerSettings::musicVolume() const { return readInt(kMusicVolumeKey, kFullVolume, 0, kFullVolume); }

void PlayerSettings::setMusicVolume(int percent) {
    store_.setInt(kMusicVolumeKey, std::clamp(percent, 0, kFullVolume));
}

int PlayerSettings::effectsVolume() const { return readInt(kEffectsVolumeKey, kFullVolume, 0, kFullVolume); }

void PlayerSettings::setEffectsVolume(int percent) {
    store_.setInt(kEffectsVolumeKey, std::clamp(percent, 0, kFullVolume));
}

LaneKeys PlayerSettings::laneKeys() const {
    // Starts from the build's keys and lays the stored ones over them, count by count. A refused
    // text leaves that count as it was, so the warning can name the keys that remain in use.
    LaneKeys keys(build_);
    for (int lanes = LaneKeys::kMinLanes; lanes <= LaneKeys::kMaxLanes; ++lanes) {
        const std::string key = laneKeysKey(lanes);
        const std::string stored = store_.getString(key, "");
        if (stored.empty()) continue;
        if (!keys.useKeys(lanes, stored)) {
            Log::warning("player settings: \"", key, "\" holds \"", stored, "\", not ", lanes,
                         " different keys; using ", keys.lettersFor(lanes));
        }
    }
    return keys;
}

bool PlayerSettings::bindLaneKey(int lanes, int laneFromLeft, const std::string& key) {
    if (!LaneKeys::isLaneKey(key)) return false;
    const LaneKeys current = laneKeys();
    // A copy, since the swap below must not touch `current`. For an unsupported lane count it is
    // empty, so the range check refuses every lane.
    std::vector<std::string> keys = current.keysFor(lanes);
    if (laneFromLeft < 0 || laneFromLeft >= static_cast<int>(keys.size())) return false;
    const auto lane = static_cast<std::size_t>(laneFromLeft);
    auto taken = std::find(keys.begin(), keys.end(), key);
    // The lane that already had the key receives this lane's old one, which keeps the keys
    // different. With DFJK, giving J to lane 0 puts D on lane 2 and stores "JFDK".
    if (taken != keys.end()) *taken = keys[lane];
    keys[lane] = key;
    std::string letters;
    for (const std::string& each : keys) letters += each;
    // Only the store changes; a LaneKeys handed out earlier keeps its old keys until laneKeys() is
    // called again.
    store_.setString(laneKeysKey(lanes), letters);
    return true;
}

// Removing the entry, instead of writing defaults, lets the build's setting apply again.
void PlayerSettings::resetLaneKeys(int lanes) { store_.deleteKey(laneKeysKey(lanes)); }

// Until the player chooses, labels are shown exactly when the device was said to have a keyboard.
bool PlayerSettings::keyLabels() const { return readFlag(kKeyLabelsKey, hasKeyboard_); }
void PlayerSettings::setKeyLabels(bool on) { writeFlag(kKeyLabelsKey, on); }
bool PlayerSettings::fullscreen() const { return readFlag(kFullscreenKey, false); }
void PlayerSettings::setFullscreen(bool on) { writeFlag(kFullscreenKey, on); }
bool PlayerSettings::timingBar() const { return readFlag(kTimingBarKey, false); }
void PlayerSettings::setTimingBar(bool on) { writeFlag(kTimingBarKey, on); }
bool PlayerSettings::laneShapes() const { return readFlag(kLaneShapesKey, false); }
void PlayerSettings::setLaneShapes(bool on) { writeFlag(kLaneShapesKey, on); }

}  // namespace beatfall
