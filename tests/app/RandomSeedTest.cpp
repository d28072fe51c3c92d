/*
 * Checks where RandomSeed::choose takes its seed from: the randomSeed setting if there is one,
 * otherwise a constant in Fixed mode or a new number in Fresh mode. The origin text is checked
 * beside the seed, and malformed settings must throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/RandomSeed.h"
#include "engine/Settings.h"

namespace beatfall {
namespace {

using Mode = RandomSeed::Mode;

Settings withSeed(std::string text) {
    Settings settings;
    settings.set("randomSeed", std::move(text));
    return settings;
}

TEST(RandomSeed, TheSettingWinsInEveryMode) {
    for (Mode mode : {Mode::Fresh, Mode::Fixed}) {
        EXPECT_EQ(RandomSeed::choose(withSeed("42"), mode).seed, 42U);
        EXPECT_EQ(RandomSeed::choose(withSeed("0"), mode).seed, 0U);
        // 2^64 - 1, the largest unsigned 64-bit value, must come through unchanged.
        EXPECT_EQ(RandomSeed::choose(withSeed("18446744073709551615"), mode).seed, 18446744073709551615ULL);
    }
    EXPECT_EQ(RandomSeed::choose(withSeed("42"), Mode::Fresh).origin, "setting randomSeed");
}

TEST(RandomSeed, FixedModeKeepsTheSameSeedEveryTime) {
    const Settings none;
    EXPECT_EQ(RandomSeed::choose(none, Mode::Fixed).seed, RandomSeed::kFixed);
    EXPECT_EQ(RandomSeed::choose(none, Mode::Fixed).seed, RandomSeed::kFixed);
}

TEST(RandomSeed, FreshModeGivesEachStartItsOwnSeed) {
    const Settings none;
    const RandomSeed::Choice first = RandomSeed::choose(none, Mode::Fresh);
    const RandomSeed::Choice second = RandomSeed::choose(none, Mode::Fresh);
    EXPECT_NE(first.seed, second.seed);
    EXPECT_EQ(first.origin, "fresh");
}

TEST(RandomSeed, RefusesASeedThatIsNotAWholeNumber) {
    // The last text is 2^64, one above the largest seed; "12 " shows that even a trailing space is
    // refused.
    for (const char* text : {"", "seven", "-1", "1.5", "12 ", "18446744073709551616"}) {
        EXPECT_THROW(RandomSeed::choose(withSeed(text), Mode::Fixed), SettingsError) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace beatfall
