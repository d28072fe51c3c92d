#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace beatfall {

class KeyPointBindings;
class Settings;

// The keys that play the lanes from a keyboard, for 4, 5 and 6 lanes, from the settings "laneKeys4",
// "laneKeys5" and "laneKeys6": one letter, digit or punctuation key a lane, left to right (spaces and commas
// between them are skipped). A setting without exactly as many different keys as lanes falls back to the
// defaults DFJK, SDFJK and SDFJKL with a warning. Keys are named as on a US keyboard, so the engine finds them
// by position and they work under a Persian keyboard layout.
class LaneKeys {
public:
    static constexpr int kMinLanes = 4;
    static constexpr int kMaxLanes = 6;

    explicit LaneKeys(const Settings& settings);

    // The keys of a lane count as the player set them, when `letters` names exactly `lanes` different keys:
    // replaces that count's keys and returns true; otherwise false, and the keys stay as they were.
    bool useKeys(int lanes, const std::string& letters);
    // Whether a key name is one a lane may take (a letter, digit or punctuation key of the letter block).
    static bool isLaneKey(const std::string& name);
    // A count's keys written as the settings and the store hold them ("DFJK").
    std::string lettersFor(int lanes) const;

    // The keys of a lane count, left to right; empty for a count without keys.
    const std::vector<std::string>& keysFor(int lanes) const;
    // Binds each key to its lane's centre (the centres left to right); a count without keys clears them.
    void publish(const std::vector<Vec2>& laneCentres, KeyPointBindings& bindings) const;

private:
    static std::vector<std::string> parse(const std::string& letters, const std::string& settingName);

    std::array<std::vector<std::string>, kMaxLanes + 1> keys_;
};

}  // namespace beatfall
