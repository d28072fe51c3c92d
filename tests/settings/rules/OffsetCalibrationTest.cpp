// A scripted player taps along the click track with a known right offset and ±10 ms jitter, now and then missing a
// click or tapping twice: the suggestion lands within 3 ms of the offset, whatever offset was in use meanwhile.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "settings/rules/OffsetCalibration.h"

namespace beatfall {
namespace {

constexpr double kFirstClick = 1.0;
constexpr double kInterval = 0.5;

// Taps `count` clicks, from the second on, `rightOffsetMs` early on the raw clock (the offset that puts them on
// the clicks), with uniform jitter; the clock reads them with `inUseMs` added.
void tapAlong(OffsetCalibration& calibration, int count, int rightOffsetMs, int inUseMs, std::mt19937& random) {
    std::uniform_real_distribution<double> jitter(-10.0, 10.0);
    for (int click = 1; click <= count; ++click) {
        const double raw = kFirstClick + click * kInterval - (rightOffsetMs + jitter(random)) / 1000.0;
        calibration.tap(raw + inUseMs / 1000.0, inUseMs);
    }
}

TEST(OffsetCalibrationTest, TheMedianOfTheTapsGivesTheOffsetWithItsSpread) {
    struct Case {
        int rightOffsetMs;
        int inUseMs;
    };
    for (const Case& entry : {Case{40, 0}, Case{-25, 0}, Case{40, 70}, Case{-25, -25}, Case{0, 12}}) {
        SCOPED_TRACE(::testing::Message() << entry.rightOffsetMs << " ms, " << entry.inUseMs << " ms in use");
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::mt19937 random(seed);
            OffsetCalibration calibration(kFirstClick, kInterval);
            tapAlong(calibration, OffsetCalibration::kFullTaps - 2, entry.rightOffsetMs, entry.inUseMs, random);
            // A click missed and tapped late, and a tap on the way to the next click.
            calibration.tap(kFirstClick + 40 * kInterval + 0.160, entry.inUseMs);
            calibration.tap(kFirstClick + 41 * kInterval - 0.200, entry.inUseMs);
            const auto suggestion = calibration.suggestion();
            ASSERT_TRUE(suggestion.has_value());
            EXPECT_NEAR(suggestion->offsetMs, entry.rightOffsetMs, 3) << "seed " << seed;
            EXPECT_EQ(suggestion->tapsDropped, 2);
            EXPECT_GT(suggestion->spreadMs, 3.0) << "±10 ms jitter spreads about 5.8 ms";
            EXPECT_LT(suggestion->spreadMs, 8.5);
        }
    }
}

TEST(OffsetCalibrationTest, NoSuggestionFromTooFewOrTooScatteredTaps) {
    std::mt19937 random(3);
    OffsetCalibration calibration(kFirstClick, kInterval);
    tapAlong(calibration, OffsetCalibration::kMinTaps - 1, 40, 0, random);
    EXPECT_FALSE(calibration.suggestion().has_value()) << "fifteen taps are not enough";
    tapAlong(calibration, 1, 40, 0, random);
    EXPECT_TRUE(calibration.suggestion().has_value());

    calibration.clear();
    calibration.tap(0.1, 0);  // before the clicks start: ignored
    EXPECT_EQ(calibration.taps(), 0);
    // Taps anywhere at all: most of them are far from the rest, and nothing is suggested.
    std::uniform_real_distribution<double> anywhere(0, 1);
    for (int i = 0; i < 40; ++i) calibration.tap(kFirstClick + i * kInterval + anywhere(random) * kInterval, 0);
    EXPECT_FALSE(calibration.suggestion().has_value());
    EXPECT_THROW(OffsetCalibration(0, 0), std::invalid_argument);
}

}  // namespace
}  // namespace beatfall
