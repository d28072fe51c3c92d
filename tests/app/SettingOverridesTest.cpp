/*
 * Checks that SettingOverrides::apply writes each given pair into the settings and returns a
 * warning for a key it doesn't know, with the nearest known key as a suggestion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/SettingOverrides.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// randomSeed isn't among these keys, so the tests pass it to apply() as an extra known one.
Settings buildSettings() {
    return Settings::fromJsonText(R"({"contentBaseUrl":"","laneKeys4":"DFJK","laneKeys5":"SDFJK","audioOffsetMs":0})",
                                  "test");
}

TEST(SettingOverrides, SetsEveryKeyAndWarnsOfUnknownOnesNamingTheClosest) {
    Settings settings = buildSettings();
    const auto warnings = SettingOverrides::apply(
        settings,
        {{"contntBaseUrl", "http://127.0.0.1"}, {"laneKeys4", "ASDF"}, {"randomSeed", "3"}, {"AUDIOOFSET", "5"}},
        {"randomSeed"});
    // ElementsAre also fixes number and order: four overrides, two warnings, in the order given.
    EXPECT_THAT(warnings, ElementsAre(HasSubstr("did you mean \"contentBaseUrl\"?"),
                                      HasSubstr("no setting \"AUDIOOFSET\"; did you mean \"audioOffsetMs\"?")));
    EXPECT_EQ(settings.text("contntBaseUrl"), "http://127.0.0.1") << "still set: a build may read it";
    EXPECT_EQ(settings.text("laneKeys4"), "ASDF");
    EXPECT_EQ(settings.text("randomSeed"), "3");
}

TEST(SettingOverrides, KnownKeysAreSetWithoutAWord) {
    Settings settings = buildSettings();
    EXPECT_THAT(SettingOverrides::apply(settings, {{"laneKeys5", "QWERT"}, {"randomSeed", "1"}}, {"randomSeed"}),
                IsEmpty());
}

TEST(SettingOverrides, TheClosestKeyIsTheFewestEditsAway) {
    const std::vector<std::string> known{"laneKeys4", "laneKeys5", "laneKeys6", "levelCipherKey"};
    EXPECT_EQ(SettingOverrides::closestTo("lanekeys6", known), "laneKeys6");
    // One added digit reaches laneKeys4, laneKeys5 or laneKeys6 alike.
    EXPECT_EQ(SettingOverrides::closestTo("laneKeys", known), "laneKeys4") << "the first of equals";
    // Six edits at most: five letters added and one raised to a capital.
    EXPECT_EQ(SettingOverrides::closestTo("cipherKey", known), "levelCipherKey");
    EXPECT_EQ(SettingOverrides::closestTo("anything", {}), std::nullopt);
}

}  // namespace
}  // namespace beatfall
