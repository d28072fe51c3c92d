#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

    // No heart left for a song (the music list's note).
    static constexpr const char* kNoHeart = "قلبی نمونده؛ کمی صبر کن تا قلب های تازه برسن";
    static constexpr const char* kClose = "بستن";

    // The results dialog.
    static constexpr const char* kCollectGift = "دریافت جایزه";
    static constexpr const char* kLeaderboard = "جدول امتیازها";

    // The menu.
    static constexpr const char* kMenuTitle = "بیت فال";
    static constexpr const char* kPlayTutorial = "آموزش دوباره";
    static constexpr const char* kSettings = "تنظیمات";

    // The settings (from the menu and the pause dialog). "\u200c" is the zero-width non-joiner of "جلوه‌ها".
    static constexpr const char* kAudioOffset = "تأخیر صدا";
    static constexpr const char* kCalibrate = "تنظیم با ضربه";
    static constexpr const char* kMusicVolume = "صدای موسیقی";
    static constexpr const char* kEffectsVolume = "صدای جلوه\u200cها";
    static constexpr const char* kPressAKey = "کلید تازه را بزن";
    static constexpr const char* kKeyLabels = "نمایش کلیدها روی دکمه\u200cها";
    static constexpr const char* kFullscreen = "تمام صفحه";
    static constexpr const char* kTimingBar = "نوار زمان ضربه\u200cها";
    static constexpr const char* kLaneShapes = "شکل کمکی روی هر رنگ";
    static constexpr const char* kOn = "روشن";
    static constexpr const char* kOff = "خاموش";
    static constexpr const char* kBack = "بازگشت";
    static constexpr const char* kSettingNotSaved = "تنظیمات ذخیره نشد";

    // The calibration of the audio offset.
    static constexpr const char* kCalibrationTitle = "تنظیم تأخیر صدا";
    static constexpr const char* kCalibrationHint =
        "با هر تیکی که می\u200cشنوی روی دایره بزن یا کلید فاصله را فشار بده";
    static constexpr const char* kApply = "اعمال";
    static constexpr const char* kStartAgain = "از نو";

    // The start-up screen, under the loading bar.
    static constexpr const char* kStartupLoading = "در حال آماده سازی آهنگ ها";

    // The failure dialog: how many errors the step allowed.
    // The failure dialog's price, and the gift collected on the results.
    static std::string price(std::int32_t coins) { return "-" + std::to_string(coins); }
    static std::string gift(std::int32_t coins) { return "+" + std::to_string(coins); }
    // Lane keys of a lane count, a tap count and the offsets of the settings and the calibration; numbers come
    // in Persian digits (see PersianDigits).
    static std::string laneKeys(const std::string& lanes) { return "کلیدهای " + lanes + " خط"; }
    static constexpr const char* kMillisecondsUnit = "میلی\u200cثانیه";
    static std::string milliseconds(const std::string& value) { return value + " " + kMillisecondsUnit; }
    static std::string taps(const std::string& count, const std::string& needed) {
        return "ضربه\u200cها: " + count + " از " + needed;
    }
    static std::string suggestion(const std::string& offset, const std::string& spread) {
        return "پیشنهاد: " + offset + " میلی\u200cثانیه (پراکندگی " + spread + ")";
    }
    static std::string currentOffset(const std::string& offset) { return "تأخیر فعلی: " + milliseconds(offset); }
    static constexpr const char* kTooScattered = "ضربه\u200cها پراکنده\u200cاند؛ دوباره با تیک\u200cها بزن";

    // The text with every Arabic yeh (ي, U+064A) written as the Persian yeh (ی, U+06CC) a Persian reader expects:
    // the tutorial's hints were typed with the Arabic letter, which reads to them as a misspelling.
    static std::string withPersianYeh(std::string_view text) {
        static constexpr std::string_view kArabicYeh = "\u064A";
        static constexpr std::string_view kPersianYeh = "\u06CC";
        std::string shown(text);
        for (std::size_t at = shown.find(kArabicYeh); at != std::string::npos; at = shown.find(kArabicYeh, at)) {
            shown.replace(at, kArabicYeh.size(), kPersianYeh);
            at += kPersianYeh.size();
        }
        return shown;
    }

    static std::string failureAllowance(std::int32_t allowed) {
        return "تا این مرحله فقط می تونستی " + std::to_string(allowed) + " بار اشتباه کنی";
    }
    // The menu's panels: the store, the no-heart dialog, the fortune wheel and the booster panel.
    static constexpr const char* kStore = "فروشگاه";
    static constexpr const char* kStoreCoinsTab = "سکه";
    static constexpr const char* kStoreHeartsTab = "قلب";
    static constexpr const char* kStoreBoostersTab = "بوستر";
    static constexpr const char* kStoreItemsTab = "توپ ها";
    static constexpr const char* kYourCoins = "سکه های تو";
    static constexpr const char* kChosen = "انتخاب شده";
    static constexpr const char* kOwned = "داری:";
    static constexpr const char* kNoHeartTitle = "قلب نداری!";
    static constexpr const char* kNoHeartText = "برای شروع آهنگ یک قلب لازمه";
    static constexpr const char* kBuyHearts = "خرید قلب";
    static constexpr const char* kHeartForVideo = "۱ قلب با ویدیو";
    static constexpr const char* kWheel = "گردونه شانس";
    static constexpr const char* kTurnWheel = "بچرخون!";
    static constexpr const char* kComeBackTomorrow = "فردا دوباره سر بزن!";
    static constexpr const char* kChooseBoosters = "بوستر انتخاب کن";

    // The menu's tab bar, its categories page and the list page a category opens.
    static constexpr const char* kHomeTab = "خانه";
    static constexpr const char* kListTab = "آهنگ ها";
    static constexpr const char* kStoreTab = "فروشگاه";
    static constexpr const char* kCategoriesTitle = "دسته بندی ها";
    static constexpr const char* kLoadingCategories = "در حال دریافت اطلاعات";
    static constexpr const char* kNoConnection = "لطفا از اتصال دستگاه خود به اینترنت مطمئن شود و دوباره تلاش کنید";
    static constexpr const char* kRetry = "تلاش دوباره";
    static constexpr const char* kOpeningSong = "در حال آماده سازی آهنگ";
    static constexpr const char* kGotIt = "باشه";

    // The menu's home page: the score card, the round buttons' captions and its dialogs.
    static constexpr const char* kTotalScore = "امتیاز کل";
    static constexpr const char* kRateUs = "امتیاز بده";
    static constexpr const char* kSocialPage = "اینستاگرام";
    static constexpr const char* kQuit = "خروج";
    static constexpr const char* kAnnouncementTitle = "اطلاعیه";
    static constexpr const char* kUnlimitedHeartTitle = "قلب نامحدود";
    static constexpr const char* kUnlimitedHeartText =
        "قلب های نامحدود دیگه نداریم؛ به جاش ۵۰۰۰ سکه هدیه بگیر و باهاش قلب و بوستر بخر";
    static constexpr const char* kUnlimitedHeartButton = "دریافت ۵۰۰۰ سکه";
    static constexpr const char* kGameServicesTitle = "جدول امتیازها";
    static constexpr const char* kGameServicesText = "برای دیدن جدول امتیازها برنامه بازی های گوگل را نصب کن";
    static constexpr const char* kInstall = "نصب";
};

}  // namespace beatfall
