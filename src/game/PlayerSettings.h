#pragma once

#include <string>

#include "game/LaneKeys.h"

namespace beatfall {

class PreferenceStore;
class Settings;

// The player's own settings, kept in the preference store like the rest of their data: every read goes to the
// store and every change is written at once (a failed write throws PreferenceStoreError and leaves the value as
// it was). A value never stored reads as its default; a stored value out of its range (or of the wrong kind)
// reads as the default too, with a warning in the log, and is left in the store until the player sets another.
//
// Defaults: the audio offset is the build setting "audioOffsetMs" (0 without it), both volumes are full, the lane
// keys are the build settings' (DFJK, SDFJK, SDFJKL), key labels show where the player has a keyboard, and the
// window, the hit-timing bar and the lane shapes are off.
class PlayerSettings {
public:
    static constexpr const char* kAudioOffsetKey = "PREF_AUDIO_OFFSET_MS";
    static constexpr const char* kMusicVolumeKey = "PREF_MUSIC_VOLUME";
    static constexpr const char* kEffectsVolumeKey = "PREF_EFFECTS_VOLUME";
    // Followed directly by the lane count, as per-song keys are by the song id.
    static constexpr const char* kLaneKeysKey = "PREF_LANE_KEYS_";
    static constexpr const char* kKeyLabelsKey = "PREF_KEY_LABELS";
    static constexpr const char* kFullscreenKey = "PREF_FULLSCREEN";
    static constexpr const char* kTimingBarKey = "PREF_TIMING_BAR";
    static constexpr const char* kLaneShapesKey = "PREF_LANE_SHAPES";

    // The offset a player can set, in whole milliseconds either way: well past any device's output latency.
    static constexpr int kMaxAudioOffsetMs = 500;
    static constexpr int kFullVolume = 100;  // volumes are stored in percent

    PlayerSettings(PreferenceStore& store, const Settings& build, bool hasKeyboard);

    int audioOffsetMs() const;
    // Clamped to ±kMaxAudioOffsetMs.
    void setAudioOffsetMs(int milliseconds);
    // 0 to 100.
    int musicVolume() const;
    void setMusicVolume(int percent);
    int effectsVolume() const;
    void setEffectsVolume(int percent);

    // The lane keys of every lane count, the player's where set.
    LaneKeys laneKeys() const;
    // Puts `key` on a lane (0 = leftmost) of a lane count. A key already on another lane of that count swaps
    // places with the lane's old key, so the lanes never share a key. False (nothing changed) for a key no lane
    // may take, a lane count without keys or a lane out of range.
    bool bindLaneKey(int lanes, int laneFromLeft, const std::string& key);
    // Back to the build's keys for a lane count.
    void resetLaneKeys(int lanes);

    bool keyLabels() const;
    void setKeyLabels(bool on);
    bool fullscreen() const;
    void setFullscreen(bool on);
    bool timingBar() const;
    void setTimingBar(bool on);
    bool laneShapes() const;
    void setLaneShapes(bool on);

private:
    int readInt(const char* key, int fallback, int lowest, int highest) const;
    bool readFlag(const char* key, bool fallback) const;
    void writeFlag(const char* key, bool on);

    PreferenceStore& store_;
    const Settings& build_;
    bool hasKeyboard_;
};

}  // namespace beatfall
