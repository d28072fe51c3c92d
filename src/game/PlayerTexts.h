#pragma once

#include <cstdint>
#include <string>

namespace beatfall {

// The game's own words, as players read them. Every Persian text a screen shows is written here once.
struct PlayerTexts {
    // The starter circle at the start of the step that follows the last rewarded one.
    static constexpr const char* kFinalPrompt =
        "آفرین، همه جایزه های این مرحله رو گرفتی. حالا برای بهبود رکوردت ادامه میدی؟";
    // Once a run, when something of the player's could not be saved for want of space.
    static constexpr const char* kNotEnoughSpace = "فضای کافی روی دستگاه نیست";
    // Whenever a request of the game failed and may be tried again (a video that is not there).
    static constexpr const char* kTryAgain = "لطفا دوباره تلاش کنید";

    // The pause dialog.
    static constexpr const char* kPauseTitle = "بازی متوقف شد";
    static constexpr const char* kCurrentScore = "امتیاز این بازی";
    static constexpr const char* kBestScore = "بهترین رکورد";
    static constexpr const char* kResume = "ادامه";
    static constexpr const char* kRestart = "از اول";
    static constexpr const char* kHome = "منو";

    // The failure dialog.
    static constexpr const char* kFailureTitle = "باختی!";
    static constexpr const char* kResumeWithCoins = "ادامه با سکه";
    static constexpr const char* kResumeWithVideo = "ادامه با ویدیو";
    static constexpr const char* kEndGame = "پایان بازی";

    // The wallet's shortage panel, until the store opens in its place.
    static constexpr const char* kNotEnoughCoins = "سکه هات برای ادامه کافی نیست";
    static constexpr const char* kNoHeart = "قلبی نمونده؛ کمی صبر کن تا قلب های تازه برسن";
    static constexpr const char* kClose = "بستن";

    // The results dialog.
    static constexpr const char* kCollectGift = "دریافت جایزه";
    static constexpr const char* kLeaderboard = "جدول امتیازها";

    // The menu.
    static constexpr const char* kMenuTitle = "بیت فال";
    static constexpr const char* kPlayTutorial = "آموزش دوباره";

    // The start-up screen, under the loading bar.
    static constexpr const char* kStartupLoading = "در حال آماده سازی آهنگ ها";

    // The failure dialog: how many errors the step allowed.
    // The failure dialog's price, and the gift collected on the results.
    static std::string price(std::int32_t coins) { return "-" + std::to_string(coins); }
    static std::string gift(std::int32_t coins) { return "+" + std::to_string(coins); }
    static std::string failureAllowance(std::int32_t allowed) {
        return "تا این مرحله فقط می تونستی " + std::to_string(allowed) + " بار اشتباه کنی";
    }
};

}  // namespace beatfall
