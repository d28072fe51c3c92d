// The fortune wheel's spin, its sectors and its one grant, on a real store with a clock the test moves.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "economy/rules/HeartUtils.h"
#include "engine/Random.h"
#include "support/ProgressStore.h"
#include "wheel/rules/FortuneWheel.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

using Reward = FortuneWheel::Reward;
// One advance is a 60 Hz frame, in seconds, the unit the wheel's `advance` takes throughout these
// tests.
constexpr double kFrame = 1.0 / 60.0;

// The fields read the current totals as a Wallet is constructed, so declaring one takes a snapshot
// and a later `Wallet()` is compared with it. A change in hearts decides the currency; with no
// change at all the gain is zero coins, so a check for "nothing granted yet" looks at the amount
// alone.
struct Wallet {
    std::int32_t hearts = HeartUtils::getHeartCount();
    std::int32_t coins = HeartUtils::getCoinCount();
    Reward gainSince(const Wallet& before) const {
        return hearts != before.hearts ? Reward{true, hearts - before.hearts} : Reward{false, coins - before.coins};
    }
};

// Stops at either resting layout. The 600 frames are ten seconds, a bound that lets a wheel which
// never settles fail the caller's checks instead of hanging the run.
void runUntilSettled(FortuneWheel& wheel) {
    for (int frame = 0; frame < 600 && wheel.layout() != FortuneWheel::Layout::AdButton &&
                        wheel.layout() != FortuneWheel::Layout::TomarrowText;
         ++frame) {
        wheel.advance(kFrame);
    }
}

TEST(FortuneWheelSectors, EachStopAngleHasItsReward) {
    // Entries follow the order of `kSectorAngles`, since the loop below uses one index for both;
    // reordering either alone breaks the pairing.
    const std::array<Reward, 12> table{{{true, 4},
                                        {false, 15},
                                        {true, 8},
                                        {false, 25},
                                        {true, 6},
                                        {false, 30},
                                        {true, 2},
                                        {false, 20},
                                        {true, 15},
                                        {false, 10},
                                        {true, 1},
                                        {false, 60}}};
    for (std::size_t sector = 0; sector < 12; ++sector) {
        const float angle = FortuneWheel::kSectorAngles[sector];
        // The wheel turns towards negative angles, so a stop angle of 90 would be looked up as
        // -90, while 360 is looked up as 0.
        const std::int32_t integerAngle = angle == 360 ? 0 : -static_cast<std::int32_t>(angle);
        EXPECT_EQ(FortuneWheel::rewardOfIntegerAngle(integerAngle), table[sector]) << angle;
        // 1800 degrees are five whole turns, which must not change the reward found under the
        // pointer.
        EXPECT_EQ(FortuneWheel::rewardUnderPointer(-(angle + 1800)), table[sector]) << angle;
    }
    EXPECT_EQ(FortuneWheel::rewardOfIntegerAngle(-45), (Reward{true, 1}));
    EXPECT_EQ(FortuneWheel::rewardOfIntegerAngle(30), (Reward{true, 1}));
}

TEST(FortuneWheelSectors, EverySectorHasAnEqualChance) {
    // Several fixed seeds keep one lucky sequence from deciding the result, and the failure
    // message names the seed to repeat.
    for (std::uint64_t seed : {1ULL, 7ULL, 20260301ULL}) {
        Random random(seed);
        std::array<int, 12> hits{};
        constexpr int kSpins = 12000;
        for (int spin = 0; spin < kSpins; ++spin) ++hits[FortuneWheel::pickSector(random)];
        for (std::size_t sector = 0; sector < hits.size(); ++sector) {
            // 1000 expected; the spread of one sector's count is about 30.
            EXPECT_NEAR(hits[sector], kSpins / 12, 120) << "seed " << seed << ", sector " << sector;
        }
    }
}

TEST(FortuneWheelSpin, TheEasedSpinLandsOnTheSectorItGrants) {
    EXPECT_FLOAT_EQ(FortuneWheel::rotationAt(-30, -2190, 0), -30);
    // Halfway through the four seconds the wheel is at the midpoint, (-30 - 2190) / 2 = -1110.
    EXPECT_FLOAT_EQ(FortuneWheel::rotationAt(-30, -2190, 2), -1110);
    EXPECT_FLOAT_EQ(FortuneWheel::rotationAt(-30, -2190, 4), -2190);
    // A constant speed would already have covered 2000 * 0.02 / 4 = 10 degrees here, so the 0.01
    // tolerance rules out a linear curve.
    EXPECT_NEAR(FortuneWheel::rotationAt(0, -2000, 0.02), 0, 0.01) << "it sets off gently";
    EXPECT_NEAR(FortuneWheel::rotationAt(0, -2000, 3.98), -2000, 0.01) << "and comes to rest gently";

    testing::ProgressStore progress;
    Random random(3);
    std::set<std::int32_t> amountsSeen;
    for (int spin = 0; spin < 40; ++spin) {
        // Each spin gets a new wheel, because one that has spun waits for the video. The clock
        // stands still between spins and TurnWheel must still start, so the daily wait is not
        // enforced there but by FortuneWheelTimer.
        FortuneWheel wheel(random);
        const Wallet before;
        ASSERT_TRUE(wheel.TurnWheel());
        float last = wheel.rotation();
        while (wheel.isStarted()) {
            wheel.advance(kFrame);
            ASSERT_LE(wheel.rotation(), last) << "the wheel only turns one way";
            last = wheel.rotation();
        }
        runUntilSettled(wheel);
        ASSERT_TRUE(wheel.reward());
        EXPECT_EQ(FortuneWheel::rewardUnderPointer(wheel.rotation()), *wheel.reward());
        EXPECT_EQ(Wallet().gainSince(before), *wheel.reward());
        EXPECT_EQ(wheel.counterText(), "+" + std::to_string(wheel.reward()->amount));
        // The sign keeps currencies apart: 15 hearts and 15 coins are both in the table, and
        // without it only 11 distinct values could be seen.
        amountsSeen.insert(wheel.reward()->amount * (wheel.reward()->isHeart ? 1 : -1));
    }
    EXPECT_EQ(amountsSeen.size(), 12U) << "forty spins reach every sector";
}

TEST(FortuneWheelSpin, TheRewardCountsUpThenIsGrantedOnceAndTheVideoOffersOneMoreSpin) {
    testing::ProgressStore progress;
    Random random(11);
    FortuneWheel wheel(random);
    ASSERT_TRUE(wheel.TurnWheel());
    // The turn is stamped when the spin starts, not when its reward is granted, so the full day
    // remains straight away.
    EXPECT_FLOAT_EQ(FortuneWheelTimer::getRemainingTimeInSecond(), 86400.0F);
    progress.advanceSeconds(2);
    EXPECT_FALSE(wheel.TurnWheel()) << "a second request while one runs is ignored";
    // Two seconds are 2000 ms on this clock; the refused request must leave the first stamp alone.
    EXPECT_EQ(FortuneWheelTimer::lastWheelTurn(), progress.now() - 2000);

    wheel.advance(4.01);
    EXPECT_EQ(wheel.layout(), FortuneWheel::Layout::FinalHeart);
    EXPECT_EQ(wheel.counterText(), "0");
    // Taken after the wheel has landed but before the count ends, so a reward granted on landing
    // would be missing from the gain checked below.
    const Wallet before;
    wheel.advance(0.6);  // half way through the count
    // Integer division rounds the half down: a reward of 15 reads "+7" here.
    EXPECT_EQ(wheel.counterText(), "+" + std::to_string(wheel.reward()->amount / 2));
    EXPECT_EQ(Wallet().gainSince(before).amount, 0) << "granted when the count ends";
    wheel.advance(0.6);
    EXPECT_EQ(Wallet().gainSince(before), *wheel.reward());
    wheel.advance(1.3);
    EXPECT_EQ(wheel.layout(), FortuneWheel::Layout::AdButton);
    EXPECT_EQ(Wallet().gainSince(before), *wheel.reward()) << "once";

    EXPECT_FALSE(wheel.TurnWheel()) << "the second spin waits for the video";
    // Moving the clock makes the second spin's stamp differ from the first one's, which the check
    // below depends on.
    progress.advanceSeconds(60);
    ASSERT_TRUE(wheel.videoWatched());
    ASSERT_TRUE(wheel.TurnWheel());
    EXPECT_EQ(FortuneWheelTimer::lastWheelTurn(), progress.now()) << "the next free spin is a day after this one";
    runUntilSettled(wheel);
    EXPECT_EQ(wheel.layout(), FortuneWheel::Layout::TomarrowText);
    // Only one extra spin is offered: once the wheel has settled again, neither another video nor
    // another turn is accepted.
    EXPECT_FALSE(wheel.videoWatched());
    EXPECT_FALSE(wheel.TurnWheel());
}

TEST(FortuneWheelSpin, AWheelHiddenMidSpinGrantsAtOnceAndOnce) {
    testing::ProgressStore progress;
    Random random(5);
    for (double hiddenAfter : {0.0, 1.5, 4.05, 4.9}) {  // spinning, spinning, before the count, counting
        FortuneWheel wheel(random);
        const Wallet before;
        ASSERT_TRUE(wheel.TurnWheel());
        wheel.advance(hiddenAfter);
        // Time beyond the four-second spin is passed again as a step of its own, so 4.9 becomes a
        // step of 4.9 and then one of 0.9, enough to be inside the count.
        if (hiddenAfter > 4) wheel.advance(hiddenAfter - 4);
        // Finishing early must both pay the reward and leave the wheel standing on the sector that
        // matches it.
        wheel.finishNow();
        EXPECT_EQ(Wallet().gainSince(before), *wheel.reward()) << hiddenAfter;
        EXPECT_EQ(FortuneWheel::rewardUnderPointer(wheel.rotation()), *wheel.reward());
        // Neither a second finish nor the frames after it may pay again.
        wheel.finishNow();
        runUntilSettled(wheel);
        EXPECT_EQ(Wallet().gainSince(before), *wheel.reward()) << "granted once, after " << hiddenAfter;
    }
}

}  // namespace
}  // namespace beatfall
