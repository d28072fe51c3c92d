// The calibration screen, headless, with a scripted player tapping along its click track at a known offset with a
// hand's jitter: the suggestion is that offset within 3 ms however the frames fall, since each tap is read at the
// moment it went down, by touch or by key, and whatever offset was in use meanwhile.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Mixer.h"
#include "game/EnginePlayerSettings.h"
#include "screens/SettingsScreenLayout.h"
#include "settings/CalibrationPanelScript.h"
#include "settings/ClickTrack.h"
#include "settings/SettingsPanelScript.h"
#include "support/ScreenHarness.h"

namespace beatfall::testing {
namespace {

struct TapperCase {
    const char* name;
    int rightOffsetMs;  // the offset that puts the player's taps on the clicks
    double frameSeconds;
    int inUseMs;  // the player's offset while they calibrate
    bool byKey;   // Space rather than a finger on the pad
};

class CalibrationTiming : public ::testing::TestWithParam<TapperCase> {};

TEST_P(CalibrationTiming, AJitteryTapperAtAKnownOffsetIsSuggestedThatOffset) {
    const TapperCase& tapper = GetParam();
    ScreenHarness harness(1, tapper.frameSeconds);
    Engine& engine = harness.engine();
    EnginePlayerSettings::of(engine).setAudioOffsetMs(tapper.inUseMs);
    EnginePlayerSettings::changed(engine);
    ASSERT_EQ(engine.mixer().audioOffsetMs(), tapper.inUseMs);
    SettingsScreenLayout::registerWith(engine);
    harness.loadScreen(SettingsScreenLayout::kScreenName);
    SettingsPanelScript& settings = *harness.scene().canvas().find("Settings")->getComponent<SettingsPanelScript>();
    settings.openCalibration();
    CalibrationPanelScript& calibration = *settings.calibration;
    ASSERT_TRUE(calibration.isOpen());
    ASSERT_NE(calibration.pad, nullptr);
    const Vec2 pad = harness.screenOfNode(*calibration.pad);

    // The track plays from its first click on from here; the player hears each click at its place on the track.
    HeadlessBackend& backend = harness.backend();
    const double trackStart = backend.instant();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-10.0, 10.0);
    std::vector<double> taps;
    for (int click = 1; click <= OffsetCalibration::kFullTaps; ++click) {
        taps.push_back(trackStart + click * ClickTrack::kIntervalSeconds - (tapper.rightOffsetMs + jitter(random)) / 1000.0);
    }
    std::size_t next = 0;
    int finger = 10;
    bool lift = false;
    while (next < taps.size()) {
        if (lift) backend.touchUp(finger, pad);
        lift = false;
        // A tap lies between this frame's instant and the next one's.
        if (taps[next] <= backend.instant() + tapper.frameSeconds) {
            if (tapper.byKey) {
                engine.input().pressKey("Space", taps[next]);
            } else {
                backend.touchDown(++finger, pad, taps[next]);
                lift = true;
            }
            ++next;
        }
        backend.step();
    }
    backend.step();
    EXPECT_EQ(calibration.calibration().taps(), OffsetCalibration::kFullTaps);
    const auto suggestion = calibration.calibration().suggestion();
    ASSERT_TRUE(suggestion.has_value());
    EXPECT_NEAR(suggestion->offsetMs, tapper.rightOffsetMs, 3);
    EXPECT_LT(suggestion->spreadMs, 8.5) << "±10 ms of jitter spreads about 5.8 ms";
}

INSTANTIATE_TEST_SUITE_P(
    Tappers, CalibrationTiming,
    ::testing::Values(TapperCase{"plus40At60fps", 40, 1.0 / 60.0, 0, false},
                      TapperCase{"minus25At60fps", -25, 1.0 / 60.0, 0, false},
                      TapperCase{"plus40At1msFrames", 40, 0.001, 0, false},
                      TapperCase{"minus25At1msFrames", -25, 1.0 / 1000.0, 0, false},
                      TapperCase{"plus40ByKeyAt60fps", 40, 1.0 / 60.0, 0, true},
                      TapperCase{"minus25WithSeventyInUse", -25, 1.0 / 60.0, 70, false},
                      TapperCase{"plus40WithMinus25InUseByKey", 40, 1.0 / 60.0, -25, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall::testing
