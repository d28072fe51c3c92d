/*
 * Checks when the daily free spin falls due, on a store whose clock the tests move. The last turn
 * is stored as text in milliseconds while the remaining time is given in seconds, so the cases
 * convert between the two.
 */
#include <gtest/gtest.h>

#include "support/ProgressStore.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

TEST(FortuneWheelTimer, AFreeSpinIsDueStrictlyMoreThanADayAfterTheLastTurn) {
    testing::ProgressStore progress;
    // With nothing stored the last turn reads as 0, which leaves a spin due until the first stamp
    // is written.
    EXPECT_EQ(FortuneWheelTimer::lastWheelTurn(), 0);
    EXPECT_TRUE(FortuneWheelTimer::isFreeSpinDue());

    FortuneWheelTimer::updateLastWheelTurn();  // the first launch
    EXPECT_EQ(progress.store().getString("PREF_REWARD_TIMESTAMP", ""), std::to_string(progress.now()));
    EXPECT_FLOAT_EQ(FortuneWheelTimer::getRemainingTimeInSecond(), 86400.0F);
    EXPECT_FALSE(FortuneWheelTimer::isFreeSpinDue());

    // Exactly 86400000 ms later nothing remains, yet the spin is not due; one more millisecond
    // makes it so.
    progress.setNow(progress.now() + 86400000);
    EXPECT_FLOAT_EQ(FortuneWheelTimer::getRemainingTimeInSecond(), 0.0F);
    EXPECT_FALSE(FortuneWheelTimer::isFreeSpinDue());
    progress.setNow(progress.now() + 1);
    EXPECT_TRUE(FortuneWheelTimer::isFreeSpinDue());

    progress.reopen();
    FortuneWheelTimer::updateLastWheelTurn();  // a second spin starts the day again
    EXPECT_FALSE(FortuneWheelTimer::isFreeSpinDue());
}

TEST(FortuneWheelTimer, ALastTurnInTheFutureIsRewrittenAsNow) {
    testing::ProgressStore progress;
    progress.store().setString("PREF_REWARD_TIMESTAMP", std::to_string(progress.now() + 3 * 86400000LL));
    // Asking for the remaining time is what rewrites the stamp, so this call has to come before
    // the stored text is checked.
    EXPECT_FLOAT_EQ(FortuneWheelTimer::getRemainingTimeInSecond(), 86400.0F);
    EXPECT_EQ(progress.store().getString("PREF_REWARD_TIMESTAMP", ""), std::to_string(progress.now()));
    // One millisecond past the day, as the limit itself does not count as due.
    progress.advanceSeconds(86400.001);
    EXPECT_TRUE(FortuneWheelTimer::isFreeSpinDue()) << "a day after the clock was set back, not four";
}

}  // namespace
}  // namespace beatfall
