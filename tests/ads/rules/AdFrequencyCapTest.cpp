// The shared cap on capped rewarded videos, on a real store with a clock the test moves.
#include <gtest/gtest.h>

#include <string>

#include "ads/rules/AdFrequencyCap.h"
#include "support/LogCapture.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

constexpr double kMinute = 60;
constexpr double kHour = 3600;

class AdCap : public ::testing::Test {
protected:
    // A capped reward granted now, as the callers grant one: the cap let it through, then counts it.
    void grantReward() {
        ASSERT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), -1.0F);
        AdFrequencyCap::increaseAdCount();
    }
    std::string stored(const char* key) { return progress.store().getString(key, "absent"); }

    testing::ProgressStore progress;
};

TEST_F(AdCap, AFirstAskOpensBothWindowsNow) {
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), -1.0F);
    const std::string now = std::to_string(progress.now());
    EXPECT_EQ(stored("PREF_FIRST_TIME_AD_LOADED_IN_HOUR"), now);
    EXPECT_EQ(stored("PREF_FIRST_TIME_AD_LOADED_IN_DAY"), now);
    EXPECT_EQ(progress.store().getInt("PREF_NUM_OF_AD_PLAYED_IN_HOUR", -1), 0);
    EXPECT_EQ(progress.store().getInt("PREF_NUM_OF_AD_PLAYED_IN_DAY", -1), 0);
}

TEST_F(AdCap, TenMinutesApartByDefault) {
    grantReward();
    EXPECT_EQ(stored("PREF_LAST_TIME_AD_PLAYED"), std::to_string(progress.now()));
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), 600.0F);
    progress.advanceSeconds(250.5);
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), 349.5F);
    progress.advanceSeconds(349.5);
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), -1.0F);
}

TEST_F(AdCap, TheDayWindowWaitsForItsEndEvenWithRoomInTheHour) {
    // Ten rewards over twenty hours, two an hour: the hour never fills, the day does.
    for (int reward = 0; reward < 10; ++reward) {
        grantReward();
        progress.advanceSeconds(reward % 2 == 0 ? 20 * kMinute : 100 * kMinute);
    }
    const double elapsed = 5 * (20 + 100) * kMinute;
    EXPECT_NEAR(AdFrequencyCap::canLoadAd(), 24 * kHour - elapsed, 0.01);
    progress.advanceSeconds(24 * kHour - elapsed);
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), -1.0F);
    EXPECT_EQ(progress.store().getInt("PREF_NUM_OF_AD_PLAYED_IN_DAY", -1), 0);
}

TEST_F(AdCap, AFullHourWaitsForItsEndUnderTheConfiguredLimits) {
    progress.store().setString("configDATA",
                               "{\"adLimitIn1Hour\": 2, \"adLimitIn24Hour\": 5, \"adLimitTimeAfterShowInSec\": 60,"
                               " \"heart60Price\": 1200}");
    EXPECT_EQ(AdFrequencyCap::getAdLimitIn1Hour(), 2);
    grantReward();
    progress.advanceSeconds(kMinute);
    grantReward();
    progress.advanceSeconds(10 * kMinute);
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), static_cast<float>(kHour - 11 * kMinute));
    progress.advanceSeconds(kHour - 11 * kMinute);
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), -1.0F);
}

TEST_F(AdCap, ARewardAfterTheHourRanOutIsWipedByTheNextAsk) {
    progress.store().setString("configDATA", "{\"adLimitIn1Hour\": 1, \"heart60Price\": 1200}");
    grantReward();
    progress.advanceSeconds(kHour + 1);
    AdFrequencyCap::increaseAdCount();  // counted in the old window...
    EXPECT_EQ(progress.store().getInt("PREF_NUM_OF_AD_PLAYED_IN_HOUR", -1), 2);
    progress.advanceSeconds(601);
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), -1.0F);  // ...and gone with the new one
    EXPECT_EQ(progress.store().getInt("PREF_NUM_OF_AD_PLAYED_IN_HOUR", -1), 0);
    EXPECT_EQ(progress.store().getInt("PREF_NUM_OF_AD_PLAYED_IN_DAY", -1), 2);
}

TEST_F(AdCap, AClockSetBackEndsTheWindowsAndCountsTheLastVideoAsNow) {
    progress.store().setString("configDATA", "{\"adLimitIn1Hour\": 1, \"heart60Price\": 1200}");
    grantReward();
    progress.advanceSeconds(-3 * kHour);
    // Both windows start in the future: they count as run out and open again now. The last video, also in the
    // future, counts as just now: the gap between two videos still holds.
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), 600.0F);
    EXPECT_EQ(stored("PREF_FIRST_TIME_AD_LOADED_IN_HOUR"), std::to_string(progress.now()));
    EXPECT_EQ(stored("PREF_FIRST_TIME_AD_LOADED_IN_DAY"), std::to_string(progress.now()));
    EXPECT_EQ(progress.store().getInt("PREF_NUM_OF_AD_PLAYED_IN_HOUR", -1), 0);
    EXPECT_EQ(stored("PREF_LAST_TIME_AD_PLAYED"), std::to_string(progress.now()));
    progress.advanceSeconds(600);
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), -1.0F);
}

TEST_F(AdCap, AnUnreadableInstantIsLoggedAndReadsAsNever) {
    progress.store().setString("PREF_LAST_TIME_AD_PLAYED", "12:00");
    testing::LogCapture log;
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), -1.0F);
    EXPECT_TRUE(log.contains("\"12:00\", which is not an instant"));
}

}  // namespace
}  // namespace beatfall
