// The house video as a player meets it: above the screen, with the game's sound held and the screen's input
// blocked, paying only when watched to the end, and reaching every error path through its setting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/HouseVideoOverlay.h"
#include "ads/rules/MyRewardedAdLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "services/HouseVideoService.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// Runs the overlay, the service and the loader together on a harness engine. Each screen is one
// large button that counts its taps, and seen collects the loader's callbacks in the order they
// arrive, so a test can check both what was reported and what reached the screen.
class HouseVideoTest : public ::testing::Test {
protected:
    HouseVideoTest() {
        auto screen = [this](const char* name) {
            return ScreenDefinition{
                {}, [this, name](Scene& scene) {
                    // As large as the screen, so a tap that gets past the overlay is counted
                    // wherever it lands.
                    Node& button = scene.canvas().addChild(name);
                    button.button = Button{.size = {1080, 1920}, .onClick = [this] { ++screenTaps; }};
                }};
        };
        engine().screens().registerScreen("below", screen("below"));
        engine().screens().registerScreen("other", screen("other"));
        harness.loadScreen("below");
        song = engine().mixer().createSource();
        // Silence for 60 seconds: 60,000 frames of two channels at 1000 a second. The song must
        // not end by itself, or a stopped song would not prove that it was held.
        song->setClip(std::make_shared<AudioClip>("song", 2, 1000, std::vector<float>(2 * 60'000, 0.0F)));
        song->play();
        // The loader is used through static calls, so each fixture installs its own service and
        // sends the toasts to where the tests can read them.
        MyRewardedAdLoader::install(&service, [this](std::string_view text) { engine().platform().toast(text); });
    }
    Engine& engine() { return harness.engine(); }

    void request() {
        MyRewardedAdLoader::load(
            "resumeAfterFailurePlacement", [this] { seen.push_back("reward"); }, [this] { seen.push_back("closed"); },
            [this] { seen.push_back("error"); });
    }
    // Taps the place, not the button, so it can also be used after the overlay has closed.
    void tapClose() { harness.tap(harness.screenOfNode(*overlay.closeButton())); }

    // Declared first because the overlay is created in its engine, and so destroyed last, after
    // the song made by its mixer.
    testing::ScreenHarness harness;
    HouseVideoOverlay& overlay = HouseVideoOverlay::create(harness.engine(), "آموزش");
    HouseVideoService service{HouseVideoMode::Ready, &overlay};
    std::unique_ptr<AudioSource> song;
    std::vector<std::string> seen;
    int screenTaps = 0;
};

TEST_F(HouseVideoTest, WatchedToTheEndPaysOnceWithTheGameHeldMeanwhileAndSurvivesAScreenChange) {
    request();
    harness.runFor(1);
    ASSERT_TRUE(overlay.playing());
    EXPECT_FALSE(song->isPlaying()) << "the game's sound is held";
    EXPECT_TRUE(engine().mixer().holding());
    // Moved 300 away from the close button, onto a spot that only the screen below would answer.
    harness.tap(harness.screenOfNode(*overlay.closeButton()) + Vec2{0, 300});
    EXPECT_EQ(screenTaps, 0) << "the screen below gets no input";

    engine().screens().load("other");
    // With the second before it, this passes the end of the clip but not the time the overlay
    // lingers, so the video still waits to be closed.
    harness.runFor(HouseVideoOverlay::kClipSeconds);
    ASSERT_EQ(engine().screens().current()->name(), "other");
    ASSERT_TRUE(overlay.playing()) << "kept across screens";
    tapClose();
    // The close is reported before the reward, so code that listens to both must not take "closed"
    // as a refusal.
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "reward"}));
    EXPECT_FALSE(overlay.playing());
    EXPECT_TRUE(song->isPlaying());
    EXPECT_FALSE(engine().platform().toastVisible());
    tapClose();  // where the button was: the screen has its input back
    harness.runFor(1);
    EXPECT_EQ(seen.size(), 2U) << "nothing more for a second close";
    // The second tap reached the new screen, whose button adds to the same counter.
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(HouseVideoTest, ClosingEarlyOrWithTheBackKeyPaysNothingAndSaysWhy) {
    // Both ways run in one fixture, so the second pass also shows that the first left the overlay
    // ready for another video.
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        seen.clear();
        request();
        harness.runFor(3);
        if (backKey) {
            harness.pressBack();
            // The key press needs a frame to be read before its result can be checked.
            harness.runFor(0.1);
        } else {
            tapClose();
        }
        EXPECT_EQ(seen, std::vector<std::string>{"closed"});
        EXPECT_EQ(engine().platform().toastText(), MyRewardedAdLoader::kWatchToTheEndToast);
        EXPECT_TRUE(song->isPlaying());
        EXPECT_FALSE(engine().input().screenBlocked());
    }
}

TEST_F(HouseVideoTest, TheSettingReachesEveryErrorPathAndAnUnclosedVideoEndsByItself) {
    service.setMode(HouseVideoMode::Unavailable);
    request();
    // Checked without running a frame: the callback came during the call, so a caller must have
    // its state ready before load().
    EXPECT_EQ(seen, std::vector<std::string>{"error"}) << "before load returns";
    EXPECT_FALSE(overlay.playing());

    seen.clear();
    service.setMode(HouseVideoMode::Fail);
    request();
    // Runs past the failure and the notice after it, with 0.2 seconds to spare, and closes nothing
    // by hand.
    harness.runFor(HouseVideoOverlay::kFailureAtSeconds + HouseVideoOverlay::kFailureNoticeSeconds + 0.2);
    EXPECT_EQ(seen, std::vector<std::string>{"closed"}) << "broke off: closed without reward";
    EXPECT_FALSE(overlay.playing());

    seen.clear();
    service.setMode(HouseVideoMode::Ready);
    request();
    // Its callbacks take the place of the first request's and are answered with an error. The
    // video that is already playing goes on.
    request();  // a second request while one plays: no second video
    EXPECT_EQ(seen, std::vector<std::string>{"error"});
    seen.clear();
    // Runs through the clip and the lingering time, so the overlay has to close without a tap.
    harness.runFor(HouseVideoOverlay::kClipSeconds + HouseVideoOverlay::kLingerSeconds + 0.2);
    EXPECT_TRUE(seen.empty()) << "the first request was replaced by the second";
    EXPECT_FALSE(overlay.playing()) << "closes by itself after its end";

    // Settings without the mode entry give Ready; the two words below select the other modes.
    Settings settings;
    EXPECT_EQ(HouseVideoService::modeFrom(settings), HouseVideoMode::Ready);
    settings.set(HouseVideoService::kModeSetting, "unavailable");
    EXPECT_EQ(HouseVideoService::modeFrom(settings), HouseVideoMode::Unavailable);
    settings.set(HouseVideoService::kModeSetting, "fail");
    EXPECT_EQ(HouseVideoService::modeFrom(settings), HouseVideoMode::Fail);
}

}  // namespace
}  // namespace beatfall
