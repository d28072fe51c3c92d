// The heart recharge timer's stored state and its one batch.
#include <gtest/gtest.h>

#include <string>

#include "economy/rules/HeartRechargeTimer.h"
#include "economy/rules/HeartUtils.h"
#include "support/LogCapture.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

// What a wallet bar does with the timer: takes the remaining time when told the timer started, counts it down
// each frame, and asks for the batch when its countdown is below 0.
class WalletBar {
public:
    explicit WalletBar(bool listens = true) {
        if (listens) {
            timer_ = HeartUtils::startTimer().subscribe([this] { timeLeft = HeartRechargeTimer::getRemainingTime(); });
        }
    }
    void frame(double seconds) {
        if (timeLeft >= 0) timeLeft -= seconds;
        if (timeLeft < 0) given += HeartRechargeTimer::grantBatchIfDue();
    }
    double timeLeft = -1;
    int given = 0;

private:
    Notification::Subscription timer_;
};

class HeartTimer : public ::testing::Test {
protected:
    testing::ProgressStore progress;
};

TEST_F(HeartTimer, TwoBarsAliveWhenTheLastHeartIsSpentGiveExactlyOneBatchAfterAnHour) {
    HeartUtils::increaseHeart(1);
    WalletBar first;
    WalletBar second;
    WalletBar third(false);  // not told: its countdown stays below 0, so it asks for the batch every frame
    HeartUtils::decreaseHeart();
    EXPECT_DOUBLE_EQ(first.timeLeft, 3600.0);
    EXPECT_DOUBLE_EQ(second.timeLeft, 3600.0);

    for (int tick = 0; tick < 3599; ++tick) {
        progress.advanceSeconds(1);
        for (WalletBar* bar : {&first, &second, &third}) bar->frame(1);
    }
    EXPECT_EQ(HeartUtils::getHeartCount(), 0);
    EXPECT_TRUE(HeartRechargeTimer::hasActiveTimer());

    for (int frame = 0; frame < 3; ++frame) {
        progress.advanceSeconds(1);
        for (WalletBar* bar : {&first, &second, &third}) bar->frame(1);
    }
    EXPECT_EQ(HeartUtils::getHeartCount(), 5);
    EXPECT_EQ(first.given + second.given + third.given, 5);
    EXPECT_FALSE(HeartRechargeTimer::hasActiveTimer());
}

TEST_F(HeartTimer, EveryBarAliveShowsTheSameCountdownFromTheStoredStartAndTheBatchComesOnce) {
    HeartUtils::increaseHeart(1);
    EXPECT_FALSE(HeartRechargeTimer::frame().shown);
    HeartUtils::decreaseHeart();
    struct Moment {
        double after;  // seconds of wall clock since the last heart was spent
        const char* text;
        double remaining;
    };
    for (const Moment& moment :
         {Moment{0, "59:59", 3600}, Moment{0.4, "59:59", 3599.6}, Moment{1800.5, "29:59", 1799.5},
          Moment{3599.5, "00:00", 0.5}, Moment{3600, "00:00", 0}}) {
        progress.setNow(testing::ProgressStore::kStartMillis + static_cast<std::int64_t>(moment.after * 1000));
        // Two bars (the menu's and the store's) ask in the same frame; a game running twenty times faster asks
        // twenty times as often: the wall clock alone moves the countdown.
        for (int ask = 0; ask < 20; ++ask) {
            const HeartRechargeTimer::Countdown bar = HeartRechargeTimer::frame();
            ASSERT_TRUE(bar.shown) << moment.after;
            EXPECT_EQ(bar.text, moment.text);
            EXPECT_NEAR(bar.remainingSeconds, moment.remaining, 1e-9);
        }
    }
    progress.advanceSeconds(0.001);
    const HeartRechargeTimer::Countdown first = HeartRechargeTimer::frame();
    const HeartRechargeTimer::Countdown second = HeartRechargeTimer::frame();
    EXPECT_FALSE(first.shown);
    EXPECT_EQ(first.batchGiven + second.batchGiven, 5);
    EXPECT_EQ(HeartUtils::getHeartCount(), 5);

    // A start stored in the future (the clock was set back) is clamped to the hour.
    progress.store().setInt("has_active_timer", 1);
    progress.store().setString("startTime", HeartRechargeTimer::startTimeText(progress.now() + 7200000));
    HeartRechargeTimer::forgetStoredStart();  // written behind the timer's back, as an import does
    EXPECT_DOUBLE_EQ(HeartRechargeTimer::frame().remainingSeconds, 3600.0);
    EXPECT_EQ(HeartRechargeTimer::frame().text, "59:59");
}

TEST_F(HeartTimer, ARunningTimerIsNeverRestartedAndItsBatchComesWhateverTheHearts) {
    HeartUtils::increaseHeart(1);
    HeartUtils::decreaseHeart();
    progress.advanceSeconds(1800);
    HeartUtils::increaseHeart(1);  // bought while pending
    HeartUtils::decreaseHeart();   // and spent again
    EXPECT_FALSE(HeartRechargeTimer::startTimer());
    EXPECT_DOUBLE_EQ(HeartRechargeTimer::getRemainingTime(), 1800.0);
    progress.advanceSeconds(1801);
    EXPECT_EQ(HeartRechargeTimer::grantBatchIfDue(), 5);
    EXPECT_EQ(HeartRechargeTimer::grantBatchIfDue(), 0);
    EXPECT_EQ(HeartUtils::getHeartCount(), 5);
}

TEST_F(HeartTimer, TimeWithTheGameClosedCounts) {
    HeartUtils::increaseHeart(1);
    HeartUtils::decreaseHeart();
    progress.reopen();
    progress.advanceSeconds(2 * 3600);
    WalletBar firstBarAfterTheRestart;
    firstBarAfterTheRestart.frame(0.016);
    EXPECT_EQ(firstBarAfterTheRestart.given, 5);
    EXPECT_EQ(HeartUtils::getHeartCount(), 5);
}

TEST_F(HeartTimer, TheBatchIsTheConfiguredOne) {
    progress.store().setString("configDATA", "{\"numberOfHeartAfterOneHour\": 7, \"heart60Price\": 1200}");
    HeartRechargeTimer::startTimer();
    progress.advanceSeconds(3601);
    EXPECT_EQ(HeartRechargeTimer::grantBatchIfDue(), 7);
    EXPECT_EQ(HeartUtils::getHeartCount(), 7);
}

TEST_F(HeartTimer, StoresItsStartAsTheGameAlwaysHas) {
    // Bit 63 set, then the UTC instant in 100 ns ticks from year 1: 1970 is tick 621355968000000000.
    EXPECT_EQ(HeartRechargeTimer::startTimeText(0), "-8602016068854775808");
    EXPECT_EQ(HeartRechargeTimer::unixMillisOf("-8602016068854775808"), 0);
    EXPECT_EQ(HeartRechargeTimer::unixMillisOf(HeartRechargeTimer::startTimeText(progress.now())), progress.now());
    // Written by the clock without the mark (bits 62 and 63 clear), the instant is the same.
    EXPECT_EQ(HeartRechargeTimer::unixMillisOf("621355968000010000"), 1);
    EXPECT_EQ(HeartRechargeTimer::unixMillisOf("soon"), std::nullopt);

    HeartRechargeTimer::startTimer();
    EXPECT_EQ(progress.store().getInt("has_active_timer", 0), 1);
    EXPECT_EQ(progress.store().getString("startTime", ""), HeartRechargeTimer::startTimeText(progress.now()));
}

TEST_F(HeartTimer, AStartThatCannotBeReadEndsTheTimerAtTheNextAsk) {
    progress.store().setInt("has_active_timer", 1);
    progress.store().setString("startTime", "yesterday");
    testing::LogCapture log;
    EXPECT_DOUBLE_EQ(HeartRechargeTimer::getRemainingTime(), -1.0);
    EXPECT_TRUE(log.contains("\"yesterday\" is not an instant"));
    EXPECT_EQ(HeartRechargeTimer::grantBatchIfDue(), 5);
    EXPECT_FALSE(HeartRechargeTimer::hasActiveTimer());
}

TEST_F(HeartTimer, AStartInTheFutureCountsAsNow) {
    progress.store().setInt("has_active_timer", 1);
    progress.store().setString("startTime", HeartRechargeTimer::startTimeText(progress.now() + 5 * 3600 * 1000));
    EXPECT_DOUBLE_EQ(HeartRechargeTimer::getRemainingTime(), 3600.0);
    EXPECT_EQ(HeartRechargeTimer::grantBatchIfDue(), 0);
}

TEST_F(HeartTimer, NoTimerMeansNoBatch) {
    EXPECT_DOUBLE_EQ(HeartRechargeTimer::getRemainingTime(), -1.0);
    EXPECT_EQ(HeartRechargeTimer::grantBatchIfDue(), 0);
    EXPECT_EQ(HeartUtils::getHeartCount(), 0);
}

}  // namespace
}  // namespace beatfall
