#pragma once

#include <cstdint>

namespace beatfall {

// The one shared cap on the capped rewarded-video buttons (main page reward, the store's free coins and free
// heart, opening a song with a video): at most adLimitIn1Hour rewards in an hour window, adLimitIn24Hour in a
// 24-hour window, and adLimitTimeAfterShowInSec seconds between two, all read from the configuration on every
// call. The windows and counts live in the installed context's store and survive restarts; a window starts when
// canLoadAd first runs after the previous one ran out, and counts are reset only there. After the clock was set
// back, a window starting in the future counts as run out and the last video as shown now (both stored so). The
// capped buttons (CappedVideoButton) ask it.
class AdFrequencyCap {
public:
    static constexpr std::int64_t kHourMillis = 3600000;
    static constexpr std::int64_t kDayMillis = 86400000;

    // -1 when a capped video may be offered now; otherwise the seconds until one may.
    static float canLoadAd();
    // Counts a capped reward that was granted.
    static void increaseAdCount();

    static std::int32_t getAdLimitIn1Hour();
    static std::int32_t getAdLimitIn24Hour();
    static std::int32_t getAdLimitTimeAfterShowInSec();
};

}  // namespace beatfall
