/*
 * Checks how a settings string turns into one key per lane and how those keys are bound to points.
 * Each test builds LaneKeys from a Settings and reads the result back; in the last one the number
 * of points handed over picks the key list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/KeyPointBindings.h"
#include "engine/Settings.h"
#include "game/LaneKeys.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

using Keys = std::vector<std::string>;

TEST(LaneKeysTest, KeysComeFromTheSettingsAndBadOnesFallBackToTheDefaults) {
    struct Case {
        const char* setting;  // for four lanes
        Keys keys;
        bool warned;
    };
    const Case cases[] = {
        {"QWER", {"Q", "W", "E", "R"}, false},
        {"a, s d;", {"A", "S", "D", ";"}, false},       // lower case, separators, a punctuation key
        {"DDJK", {"D", "F", "J", "K"}, true},           // a key twice
        {"DFJ", {"D", "F", "J", "K"}, true},            // too few
        {"DFJKL", {"D", "F", "J", "K"}, true},          // too many
        {"DF\xDB\x8CJK", {"D", "F", "J", "K"}, false},  // a Persian letter is no key, and the rest are four
        {"DF#J", {"D", "F", "J", "K"}, true},           // not a key, leaving three
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.setting);
        Settings settings;
        settings.set("laneKeys4", entry.setting);
        // In place before LaneKeys reads the setting, or a warning given there would be missed.
        testing::LogCapture log;
        LaneKeys keys(settings);
        EXPECT_EQ(keys.keysFor(4), entry.keys);
        EXPECT_EQ(log.contains("needs 4 different keys"), entry.warned);
    }
}

TEST(LaneKeysTest, EachLaneCountHasItsOwnKeys) {
    Settings settings;
    settings.set("laneKeys6", "123456");
    const LaneKeys keys(settings);
    // Only six lanes were set, so five keep their built-in keys. Three and seven lanes get an
    // empty list, not a default.
    EXPECT_EQ(keys.keysFor(5), (Keys{"S", "D", "F", "J", "K"}));
    EXPECT_EQ(keys.keysFor(6), (Keys{"1", "2", "3", "4", "5", "6"}));
    EXPECT_TRUE(keys.keysFor(3).empty());
    EXPECT_TRUE(keys.keysFor(7).empty());
}

TEST(LaneKeysTest, PublishingBindsEachKeyToItsLaneAndAnUnknownCountClears) {
    const LaneKeys keys{Settings{}};
    KeyPointBindings bindings;
    keys.publish({{-3, -3}, {-1, -3}, {1, -3}, {3, -3}}, bindings);
    EXPECT_EQ(bindings.bindings(),
              (std::vector<KeyPointBinding>{{"D", {-3, -3}}, {"F", {-1, -3}}, {"J", {1, -3}}, {"K", {3, -3}}}));
    // Two points ask for a layout that has no keys. The four old bindings must go rather than
    // linger, and the revision must change so that a reader comparing revisions notices.
    const auto revision = bindings.revision();
    keys.publish({{0, 0}, {1, 0}}, bindings);
    EXPECT_TRUE(bindings.bindings().empty());
    EXPECT_NE(bindings.revision(), revision);
}

}  // namespace
}  // namespace beatfall
