// The player's settings on a real encrypted store: defaults, changes that survive a restart, keys that never
// share a lane, and stored values that make no sense read as defaults with a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "game/EnginePlayerSettings.h"
#include "game/PlayerSettings.h"
#include "support/LogCapture.h"
#include "support/ProgressStore.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

using Keys = std::vector<std::string>;

class PlayerSettingsTest : public ::testing::Test {
protected:
    // Gives a new object over the same store and build settings at each call. Two of them share
    // nothing but the store, so a value set through one and seen through another must have been
    // stored. The keyboard flag decides only the default of the key labels in these tests.
    PlayerSettings settings(bool keyboard = true) { return PlayerSettings(progress.store(), progress.settings(), keyboard); }
    testing::ProgressStore progress;
};

TEST_F(PlayerSettingsTest, ANewPlayerHasTheBuildsDefaults) {
    // The build's settings and the player's store are separate sources: this one gives the
    // default, and a value in the store goes before it.
    progress.settings().set("audioOffsetMs", "35");
    const PlayerSettings desktop = settings(true);
    EXPECT_EQ(desktop.audioOffsetMs(), 35) << "the build setting is a new player's offset";
    EXPECT_EQ(desktop.musicVolume(), 100);
    EXPECT_EQ(desktop.effectsVolume(), 100);
    EXPECT_EQ(desktop.laneKeys().keysFor(4), (Keys{"D", "F", "J", "K"}));
    EXPECT_EQ(desktop.laneKeys().keysFor(5), (Keys{"S", "D", "F", "J", "K"}));
    EXPECT_EQ(desktop.laneKeys().keysFor(6), (Keys{"S", "D", "F", "J", "K", "L"}));
    EXPECT_TRUE(desktop.keyLabels()) << "on where there is a keyboard";
    EXPECT_FALSE(settings(false).keyLabels());
    EXPECT_FALSE(desktop.fullscreen());
    EXPECT_FALSE(desktop.timingBar());
    EXPECT_FALSE(desktop.laneShapes());
}

TEST_F(PlayerSettingsTest, ChangesSurviveARestart) {
    {
        // The inner block ends this object before the store is reopened, so nothing made for the
        // old store is in use afterwards.
        PlayerSettings changed = settings();
        changed.setAudioOffsetMs(-42);
        changed.setMusicVolume(30);
        changed.setEffectsVolume(0);
        ASSERT_TRUE(changed.bindLaneKey(4, 0, "A"));
        changed.setKeyLabels(false);
        changed.setFullscreen(true);
        changed.setTimingBar(true);
        changed.setLaneShapes(true);
    }
    progress.settings().set("audioOffsetMs", "10");  // a later build's default does not replace the player's own
    progress.reopen();
    const PlayerSettings restarted = settings();
    EXPECT_EQ(restarted.audioOffsetMs(), -42);
    EXPECT_EQ(restarted.musicVolume(), 30);
    EXPECT_EQ(restarted.effectsVolume(), 0);
    EXPECT_EQ(restarted.laneKeys().keysFor(4), (Keys{"A", "F", "J", "K"}));
    // The A bound on four lanes must not show up here, since each lane count has a stored key list
    // of its own.
    EXPECT_EQ(restarted.laneKeys().keysFor(5), (Keys{"S", "D", "F", "J", "K"})) << "each lane count on its own";
    EXPECT_FALSE(restarted.keyLabels());
    EXPECT_TRUE(restarted.fullscreen());
    EXPECT_TRUE(restarted.timingBar());
    EXPECT_TRUE(restarted.laneShapes());
}

// Lanes count from 0, so lane 5 of six is the last and lane 4 of four does not exist. A swap keeps
// all keys of a lane count different: binding K to lane 1 gives K's old lane the F that lane 1
// had. A refused binding returns false and leaves the keys as they were.
TEST_F(PlayerSettingsTest, AKeyTakenByAnotherLaneSwapsAndBadKeysAreRefused) {
    struct Case {
        int lanes;
        int lane;
        const char* key;
        bool bound;
        Keys after;
    };
    const Case cases[] = {
        {4, 1, "K", true, {"D", "K", "J", "F"}},       // K was on the last lane: F goes there
        {4, 2, "J", true, {"D", "F", "J", "K"}},       // already there
        {6, 5, ";", true, {"S", "D", "F", "J", "K", ";"}},
        {4, 0, "Return", false, {"D", "F", "J", "K"}},  // no lane key
        {4, 0, "\xDB\x8C", false, {"D", "F", "J", "K"}},  // a Persian letter
        {4, 4, "Q", false, {"D", "F", "J", "K"}},       // no fifth lane on four
        {7, 0, "Q", false, {}},                          // no such lane count
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.lanes << " lanes, lane " << entry.lane << ", " << entry.key);
        PlayerSettings player = settings();
        // All the cases write to one store, so the keys go back to their defaults first. Without
        // this the K and F swapped by the first case would still be swapped in the second.
        for (int lanes = 4; lanes <= 6; ++lanes) player.resetLaneKeys(lanes);
        EXPECT_EQ(player.bindLaneKey(entry.lanes, entry.lane, entry.key), entry.bound);
        // For the seven-lane case this also shows that asking for the keys of an unknown lane
        // count gives an empty list.
        EXPECT_EQ(player.laneKeys().keysFor(entry.lanes), entry.after);
    }
}

TEST_F(PlayerSettingsTest, StoredValuesThatMakeNoSenseReadAsDefaultsAndAreLogged) {
    struct Case {
        const char* key;
        int stored;
        const char* text;  // stored as a string instead, when set
    };
    // Three kinds of nonsense: numbers out of range (a volume ends at 100, a switch is no 7),
    // values of the wrong type (text for a switch, a number for a key list), and key lists that
    // break a rule. "DDJK" has one key on two lanes and "SDF" has three keys for five lanes.
    const Case cases[] = {
        {PlayerSettings::kAudioOffsetKey, 90000, nullptr},
        {PlayerSettings::kMusicVolumeKey, 250, nullptr},
        {PlayerSettings::kEffectsVolumeKey, -1, nullptr},
        {PlayerSettings::kTimingBarKey, 7, nullptr},
        {PlayerSettings::kKeyLabelsKey, 0, "yes"},
        {"PREF_LANE_KEYS_4", 0, "DDJK"},
        {"PREF_LANE_KEYS_5", 0, "SDF"},
        {"PREF_LANE_KEYS_6", 5, nullptr},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.key);
        if (entry.text != nullptr) {
            progress.store().setString(entry.key, entry.text);
        } else {
            progress.store().setInt(entry.key, entry.stored);
        }
    }
    // Starts before the settings are made and stays until the last getter, so a warning is caught
    // whether a value is read when the object is built or when it is asked for.
    testing::LogCapture log;
    const PlayerSettings player = settings();
    // No build offset was set in this test, so the fallback is 0. A stored 90000 is not cut down
    // to the largest offset but dropped.
    EXPECT_EQ(player.audioOffsetMs(), 0);
    EXPECT_EQ(player.musicVolume(), 100);
    EXPECT_EQ(player.effectsVolume(), 100);
    EXPECT_FALSE(player.timingBar());
    // Falls back to on, because settings() says there is a keyboard unless told otherwise.
    EXPECT_TRUE(player.keyLabels());
    const LaneKeys keys = player.laneKeys();
    EXPECT_EQ(keys.keysFor(4), (Keys{"D", "F", "J", "K"}));
    EXPECT_EQ(keys.keysFor(5), (Keys{"S", "D", "F", "J", "K"}));
    EXPECT_EQ(keys.keysFor(6), (Keys{"S", "D", "F", "J", "K", "L"}));
    // Each warning names the key, and for values of the right type it quotes the stored value as
    // well. For the two of the wrong type only the key is looked for.
    for (const char* said : {"PREF_AUDIO_OFFSET_MS\" holds 90000", "PREF_MUSIC_VOLUME\" holds 250",
                             "PREF_EFFECTS_VOLUME\" holds -1", "PREF_TIMING_BAR\" holds 7", "PREF_KEY_LABELS",
                             "PREF_LANE_KEYS_4\" holds \"DDJK\"", "PREF_LANE_KEYS_5\" holds \"SDF\"",
                             "PREF_LANE_KEYS_6"}) {
        EXPECT_TRUE(log.contains(said)) << said;
    }
}

// Setting and reading treat a bad value differently. A setter moves it to the nearest limit, so an
// effects volume of -20 becomes 0, while a stored -1 that was never passed through the setter
// reads as the default 100.
TEST_F(PlayerSettingsTest, ValuesSetOutOfRangeAreKeptInRange) {
    PlayerSettings player = settings();
    player.setAudioOffsetMs(2000);
    EXPECT_EQ(player.audioOffsetMs(), PlayerSettings::kMaxAudioOffsetMs);
    player.setMusicVolume(180);
    EXPECT_EQ(player.musicVolume(), 100);
    player.setEffectsVolume(-20);
    EXPECT_EQ(player.effectsVolume(), 0);
}


// What the player set is what the engine does after a restart: the mixer's volumes and the song clock's offset,
// and the window's fullscreen, before anything plays.
TEST(EnginePlayerSettingsTest, AStoredOffsetVolumesAndWindowAreAppliedAtStart) {
    testing::ScreenHarness harness;
    EXPECT_EQ(harness.engine().mixer().audioOffsetMs(), 0) << "a new player has the build's offset";
    // Only stored here: nothing tells the running engine about the changes, so what is seen after
    // the restart can have come only from the store.
    PlayerSettings settings = EnginePlayerSettings::of(harness.engine());
    settings.setAudioOffsetMs(-35);
    settings.setMusicVolume(40);
    settings.setEffectsVolume(75);
    settings.setFullscreen(true);
    harness.restart();
    // Fetched after the restart, so the checks look at the engine that runs now.
    Engine& engine = harness.engine();
    EXPECT_EQ(engine.mixer().audioOffsetMs(), -35);
    // The player's volumes are percentages and the mixer takes a factor, so 40 becomes 0.40.
    EXPECT_DOUBLE_EQ(engine.mixer().groupVolume(SoundGroup::Music), 0.40);
    EXPECT_DOUBLE_EQ(engine.mixer().groupVolume(SoundGroup::Effects), 0.75);
    EXPECT_TRUE(engine.platform().fullscreen());
}

// F11 turns the window's fullscreen on or off for the run; changing the volume afterwards keeps it so, and only the
// fullscreen setting itself moves the window again.
TEST(EnginePlayerSettingsTest, ASettingsChangeKeepsTheFullscreenThatF11SetForTheRun) {
    testing::ScreenHarness harness;
    Engine& engine = harness.engine();
    ASSERT_FALSE(engine.platform().fullscreen());
    // Goes straight to the window and leaves the player's setting at off. Setting and window now
    // disagree, which is the state the volume change must not disturb.
    engine.platform().setFullscreen(true);  // F11
    PlayerSettings settings = EnginePlayerSettings::of(engine);
    settings.setMusicVolume(60);
    // Applying every setting blindly would push the stored "off" onto the window here. So
    // fullscreen may be applied only when the setting itself differs from the one applied before.
    EnginePlayerSettings::changed(engine);
    EXPECT_TRUE(engine.platform().fullscreen()) << "a volume change leaves the window as F11 made it";
    EXPECT_DOUBLE_EQ(engine.mixer().groupVolume(SoundGroup::Music), 0.60);

    engine.platform().setFullscreen(false);  // F11 again
    settings.setFullscreen(true);
    EnginePlayerSettings::changed(engine);
    // The setting moved from off to on since it was last applied, so this time it overrides what
    // F11 did.
    EXPECT_TRUE(engine.platform().fullscreen()) << "the setting turned on";
    settings.setFullscreen(false);
    EnginePlayerSettings::changed(engine);
    EXPECT_FALSE(engine.platform().fullscreen()) << "the setting turned off";
}

}  // namespace
}  // namespace beatfall
