/*
 * Answers rewarded video requests by handing them to the house player, with a mode read from the
 * settings deciding the outcome. A request that cannot start reports an error before it returns;
 * one that starts reports through the closing callback.
 */
#include "services/HouseVideoService.h"

#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/HouseVideoPlayer.h"

namespace beatfall {

HouseVideoMode HouseVideoService::modeFrom(const Settings& settings) {
    // A missing setting takes the default "ready", so only a value that is present and unknown is
    // logged.
    const std::string value = settings.text(kModeSetting, "ready");
    if (value == "unavailable") return HouseVideoMode::Unavailable;
    if (value == "fail") return HouseVideoMode::Fail;
    if (value != "ready") Log::warning("unknown ", kModeSetting, " setting \"", value, "\": the house video plays");
    return HouseVideoMode::Ready;
}

void HouseVideoService::prepare(const std::string& placementId) {
    // The clip is built in: always ready, nothing to fetch.
    Log::debug("house video ready for placement ", placementId);
}

void HouseVideoService::request(const std::string& placementId, RewardedVideoListener listener) {
    // The null test must come before `playing()`, which needs a player.
    const bool ready = mode_ != HouseVideoMode::Unavailable && player_ != nullptr && !player_->playing();
    if (!ready) {
        Log::debug("no house video ready for placement ", placementId);
        if (listener.onError) listener.onError();
        return;
    }
    // Only `onClosed` is kept from here on, so a clip that breaks off arrives as closed with
    // false, not as an error.
    player_->play(placementId, mode_ == HouseVideoMode::Fail,
                  [placementId, onClosed = std::move(listener.onClosed)](bool watchedToEnd) {
                      if (onClosed) onClosed(placementId, watchedToEnd);
                  });
}

}  // namespace beatfall
