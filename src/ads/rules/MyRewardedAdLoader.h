#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ads/rules/AdRequestOwner.h"

namespace beatfall {

class RewardedVideoService;

// The one entry for rewarded videos. Each load is one request: either a video starts (its close arrives later) or
// onError runs before load returns. At the close of the requested placement onAdClosed runs first, then, only when
// the video was watched to the end, onFinishSuccessfully, where the caller grants the reward; an early close shows
// the "watch to the end" toast instead. A request answers once: a second close pays nothing, a close of an older
// request or of another placement runs nothing, and a request whose owner is gone grants nothing. Caps are the
// caller's business. Class-wide, with its state in the game context.
class MyRewardedAdLoader {
public:
    using Callback = std::function<void()>;
    using Toast = std::function<void(std::string_view)>;

    static constexpr const char* kWatchToTheEndToast = "برای دریافت جایزه ویدیو را تا آخر ببینید";

    // The ad network's videos and the platform's toast; until installed, every load fails with onError.
    static void install(RewardedVideoService* service, Toast toast);

    static void load(const std::string& zoneId, Callback onFinishSuccessfully, Callback onAdClosed, Callback onError,
                     const AdRequestOwner* owner = nullptr);

    // The placement of the latest request, and whether that request still waits for its answer.
    static const std::string& zoneId();
    static bool waiting();

private:
    static void onRewardedClosed(std::uint64_t request, const std::string& placementId, bool rewarded);
    static void onNoVideo(std::uint64_t request);
};

}  // namespace beatfall
