// The wallet on a real encrypted store in a temporary data folder.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "RecordingAnalytics.h"
#include "economy/rules/HeartRechargeTimer.h"
#include "economy/rules/HeartUtils.h"
#include "support/LogCapture.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

// The zero defaults let the tables below name only the leading counts: {3} is three hearts and
// nothing else, {0, 0, 2} is two fast boosters.
struct Counts {
    std::int32_t hearts = 0;
    std::int32_t coins = 0;
    std::int32_t fast = 0;
    std::int32_t shield = 0;
    std::int32_t error = 0;
    bool operator==(const Counts&) const = default;
};

// Reads through the getters, so it sees what the game sees, after any clamping. Tests that care
// about the raw stored number ask the store itself.
Counts held() {
    return {HeartUtils::getHeartCount(), HeartUtils::getCoinCount(), HeartUtils::getFastBoosterCount(),
            HeartUtils::getShieldBoosterCount(), HeartUtils::getErrorBoosterCount()};
}

// The test framework finds this by argument-dependent lookup when a comparison fails, so it has to
// stay in the namespace of Counts.
void PrintTo(const Counts& c, std::ostream* out) {
    *out << "{hearts " << c.hearts << ", coins " << c.coins << ", boosters " << c.fast << "/" << c.shield << "/"
         << c.error << "}";
}

class Wallet : public ::testing::Test {
protected:
    // The members are built before this body runs, so the recorder exists when its address is
    // handed over. From then on every report of the wallet lands in analytics.lines.
    Wallet() { HeartUtils::setAnalytics(&analytics); }

    // Writes the keys directly, so setting up a state tells no screen, sends no report and starts
    // no timer. All five are written each time, so nothing is left over from an earlier case.
    void hold(const Counts& counts) {
        PreferenceStore& store = progress.store();
        store.setInt("PREF_HEART_COUNT", counts.hearts);
        store.setInt("PREF_COIN_COUNT", counts.coins);
        store.setInt("PREF_FAST_BOOSTER_COUNT", counts.fast);
        store.setInt("PREF_SHIELD_BOOSTER_COUNT", counts.shield);
        store.setInt("PREF_ERRORO_BOOSTER_COUNT", counts.error);
    }

    testing::ProgressStore progress;
    testing::RecordingAnalytics analytics;
};

TEST_F(Wallet, SurvivesReopeningTheStore) {
    HeartUtils::setDefaultCounts();
    HeartUtils::increaseCoin(100);
    HeartUtils::increaseFastBooster(4);
    HeartUtils::increaseShieldBooster(5);
    HeartUtils::increaseErrorBooster(3);
    HeartUtils::decreaseHeart();
    progress.reopen();
    // The starting 15 hearts less the one spent give 14.
    EXPECT_EQ(held(), (Counts{14, 100, 4, 5, 3}));
}

TEST_F(Wallet, EachChangeWritesTellsTheScreensAndReports) {
    struct Case {
        const char* name;
        Counts before;
        std::function<void()> change;
        Counts after;
        std::vector<std::string> reports;
    };
    // Each row runs one change from a known state. Results stay in range at both ends: 30 coins
    // less 50, or less 2 to the power of 40, give 0, and 10 coins added at 5 below the 32-bit
    // maximum stop at that maximum. Passing false to increaseCoin drops its reports but not the
    // notification.
    const std::vector<Case> cases{
        {"hearts", {3}, [] { HeartUtils::increaseHeart(5); }, {8}, {"earn Heart 5"}},
        {"spend a heart", {3}, [] { HeartUtils::decreaseHeart(); }, {2}, {"spend Heart 1 playMusic"}},
        {"coins",
         {0, 10},
         [] { HeartUtils::increaseCoin(20); },
         {0, 30},
         {"earn Coin 20", "event currency_coin earn=20"}},
        {"silent coins", {0, 10}, [] { HeartUtils::increaseCoin(20, false); }, {0, 30}, {}},
        {"coins taken", {0, 100}, [] { HeartUtils::decreaseCoin(40); }, {0, 60}, {}},
        {"coins never below 0", {0, 30}, [] { HeartUtils::decreaseCoin(50); }, {0, 0}, {}},
        {"a price beyond 32 bits", {0, 30}, [] { HeartUtils::decreaseCoin(std::int64_t{1} << 40); }, {0, 0}, {}},
        {"boosters", {}, [] { HeartUtils::increaseFastBooster(2); }, {0, 0, 2}, {"earn FastBooster 2"}},
        {"shield used",
         {0, 0, 0, 1},
         [] { HeartUtils::decreaseShieldBoosterCount(); },
         {},
         {"spend ShieldBooster 1 UseBooster"}},
        // Reported all the same: the play asked for it.
        {"shield used up",
         {},
         [] { HeartUtils::decreaseShieldBoosterCount(); },
         {},
         {"spend ShieldBooster 1 UseBooster"}},
        {"error used",
         {0, 0, 0, 0, 3},
         [] { HeartUtils::decreaseErrorBoosterCount(); },
         {0, 0, 0, 0, 2},
         {"spend ErrorBooster 1 UseBooster"}},
        {"starting hearts", {2, 7}, [] { HeartUtils::setDefaultCounts(); }, {15, 7}, {}},
        {"coins saturate",
         {0, std::numeric_limits<std::int32_t>::max() - 5},
         [] { HeartUtils::increaseCoin(10, false); },
         {0, std::numeric_limits<std::int32_t>::max()},
         {}},
    };
    for (const Case& c : cases) {
        hold(c.before);
        // The recorder lives as long as the test, so lines from the previous row would otherwise
        // count for this one.
        analytics.lines.clear();
        int told = 0;
        // The subscription ends with the loop pass, so one listener at a time is counting.
        auto subscription = HeartUtils::countsChanged().subscribe([&] { ++told; });
        c.change();
        EXPECT_EQ(held(), c.after) << c.name;
        // Exactly one notification is expected in every row, even where the count was already 0
        // and could not fall.
        EXPECT_EQ(told, 1) << c.name;
        EXPECT_EQ(analytics.lines, c.reports) << c.name;
    }
}

// Such amounts are refused before anything is written, told or reported. Without that check,
// taking -20 coins would add 20.
TEST_F(Wallet, AmountsOfZeroOrLessChangeNothingAndAreLogged) {
    hold({5, 50, 1, 1, 1});
    int told = 0;
    auto subscription = HeartUtils::countsChanged().subscribe([&] { ++told; });
    testing::LogCapture log;
    HeartUtils::increaseHeart(0);
    HeartUtils::increaseCoin(-20);
    HeartUtils::decreaseCoin(-20);
    HeartUtils::increaseErrorBooster(-1);
    EXPECT_EQ(held(), (Counts{5, 50, 1, 1, 1}));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(analytics.lines.empty());
    EXPECT_TRUE(log.contains("increaseCoin(-20) ignored"));
    EXPECT_TRUE(log.contains("decreaseCoin(-20) ignored"));
}

TEST_F(Wallet, SpendingTheLastHeartStartsTheTimerWithOrWithoutAWalletBar) {
    hold({1});
    EXPECT_TRUE(HeartUtils::decreaseHeart());
    EXPECT_EQ(HeartUtils::getHeartCount(), 0);
    EXPECT_TRUE(HeartRechargeTimer::hasActiveTimer());
    // The order matters: the timer is started, with its own event, before the spent heart is
    // reported.
    EXPECT_EQ(analytics.lines, (std::vector<std::string>{"event heart_charge_timer_begin", "spend Heart 1 playMusic"}));

    // With a bar listening, it is told once, after the record is written and before the counts change.
    HeartUtils::increaseHeart(1);
    // The timer from the first half is still running and a running timer is not started again, so
    // the flag must be cleared for the second half to see a start.
    progress.store().setInt("has_active_timer", 0);
    HeartRechargeTimer::forgetStoredStart();  // written behind the timer's back, as an import does
    analytics.lines.clear();
    std::vector<std::string> order;
    // Asks for the timer at the moment of the call, so the entry shows whether the record was
    // already written when the bar was told.
    auto timer = HeartUtils::startTimer().subscribe(
        [&] { order.push_back(HeartRechargeTimer::hasActiveTimer() ? "timer running" : "timer missing"); });
    auto counts = HeartUtils::countsChanged().subscribe([&] { order.push_back("counts"); });
    HeartUtils::decreaseHeart();
    EXPECT_EQ(order, (std::vector<std::string>{"timer running", "counts"}));
    EXPECT_EQ(analytics.lines, (std::vector<std::string>{"event heart_charge_timer_begin", "spend Heart 1 playMusic"}));
}

TEST_F(Wallet, SpendingAHeartThatIsNotThereSpendsNothing) {
    hold({2});
    int timerTold = 0;
    auto timer = HeartUtils::startTimer().subscribe([&] { ++timerTold; });
    EXPECT_TRUE(HeartUtils::decreaseHeart());
    // Going from 2 hearts to 1 starts nothing; only reaching 0 does.
    EXPECT_EQ(timerTold, 0);
    EXPECT_FALSE(HeartRechargeTimer::hasActiveTimer());

    hold({0});
    analytics.lines.clear();
    testing::LogCapture log;
    EXPECT_FALSE(HeartUtils::decreaseHeart());
    // The fallback -7 tells a missing key from a real 0, and the raw read shows that no -1 was
    // stored, which the getter would hide.
    EXPECT_EQ(progress.store().getInt("PREF_HEART_COUNT", -7), 0);
    EXPECT_EQ(timerTold, 0);
    EXPECT_TRUE(analytics.lines.empty());
    EXPECT_TRUE(log.contains("no heart left"));
    // An older version could leave -1 behind; it reads as none.
    progress.store().setInt("PREF_HEART_COUNT", -1);
    // The getter raises a negative count to 0, so the stored -1 does not have to be repaired
    // before use.
    EXPECT_EQ(HeartUtils::getHeartCount(), 0);
    EXPECT_FALSE(HeartUtils::hasAnyHeart());
}

TEST_F(Wallet, AFailingReportLeavesTheChangeStanding) {
    analytics.failing = true;
    // With a single heart the spend also goes through the timer start, so the failing reports
    // cover that event as well as the coins and the heart.
    hold({1, 0});
    testing::LogCapture log;
    HeartUtils::increaseCoin(25);
    HeartUtils::decreaseHeart();
    EXPECT_EQ(held(), (Counts{0, 25}));
    EXPECT_TRUE(HeartRechargeTimer::hasActiveTimer());
    EXPECT_TRUE(log.contains("analytics report failed"));
}

TEST_F(Wallet, AScreenThatWentAwayIsNoLongerTold) {
    int first = 0;
    int second = 0;
    // The returned subscription has to be kept in a variable: its lifetime is what keeps the
    // callback registered, and a discarded one would end at once.
    auto kept = HeartUtils::countsChanged().subscribe([&] { ++first; });
    {
        auto closedScreen = HeartUtils::countsChanged().subscribe([&] { ++second; });
        HeartUtils::increaseHeart(1);
    }
    HeartUtils::increaseHeart(1);
    // The first listener hears both changes; the second was destroyed at the end of the block and
    // hears only the one inside it.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace beatfall
