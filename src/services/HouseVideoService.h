#pragma once

#include <string>
#include <string_view>

#include "services/RewardedVideoService.h"

namespace beatfall {

class HouseVideoPlayer;
class Settings;

// How the house video behaves, from the setting "houseVideo": "ready" (the default) plays it, "unavailable" has no
// video ready (every request fails at once), "fail" starts it and breaks it off part-way (closed without reward),
// so that every path of a rewarded button can be reached in play.
enum class HouseVideoMode { Ready, Unavailable, Fail };

// The desktop's rewarded videos: the game's own house video, shown by its overlay, for every placement.
class HouseVideoService : public RewardedVideoService {
public:
    static constexpr const char* kModeSetting = "houseVideo";

    // An unknown value reads as "ready", logged.
    static HouseVideoMode modeFrom(const Settings& settings);

    HouseVideoService(HouseVideoMode mode, HouseVideoPlayer* player) : mode_(mode), player_(player) {}

    void setMode(HouseVideoMode mode) { mode_ = mode; }
    HouseVideoMode mode() const { return mode_; }

    void prepare(const std::string& placementId) override;
    // No video is ready while one is already playing, or without a player.
    void request(const std::string& placementId, RewardedVideoListener listener) override;

private:
    HouseVideoMode mode_;
    HouseVideoPlayer* player_;
};

}  // namespace beatfall
