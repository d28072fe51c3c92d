/*
 * Runs the two volume fades on a real audio source under the headless harness and records the
 * volume frame by frame. Loading the screen adds a component that makes its source and clip when
 * it starts, so a frame must run before a test touches the source. The test then starts a fade as
 * a sequence on that component, and the frames the harness runs move both the fade and the
 * playback on. The two fades differ at their end: one leaves the source playing in silence, the
 * other stops it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "menumusic/AudioUtils.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// A song's player on a screen: the component owns both the source and the fade it runs on it.
class SongPlayer : public Component {
public:
    void start() override {
        source = engine().mixer().createSource();
        // Ten seconds of a quiet tone: a fade always ends well before the clip does.
        std::vector<float> samples(44100 * 10 * 2, 0.1F);
        // 44100 samples a second for 10 s on 2 channels make 882,000 values, in line with the
        // channel count and rate given here.
        source->setClip(std::make_shared<AudioClip>("tone", 2, 44100, std::move(samples)));
    }
    std::unique_ptr<AudioSource> source;
};

class AudioUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.engine().screens().registerScreen(
            "song", ScreenDefinition{{}, [this](Scene& scene) {
                                         // The scene owns the component; the fixture keeps only
                                         // its address, which holds while this screen is loaded.
                                         player = &scene.world().addChild("song").addComponent<SongPlayer>();
                                     }});
        harness.loadScreen("song");
        // One frame lets start() run, which makes the source; the assertion below guards every
        // later use of it.
        harness.runFor(1.0 / 60.0);
        ASSERT_TRUE(player->source);
    }
    AudioSource& source() { return *player->source; }
    // The volume after each frame, for a little longer than the fade takes; `playing` whether it still played.
    std::vector<double> volumesOverOneAndAHalfSeconds() {
        std::vector<double> volumes;
        // 90 frames at 60 a second are 1.5 s, against about 1 s for a fade.
        for (int frame = 0; frame < 90; ++frame) {
            harness.runFor(1.0 / 60.0);
            volumes.push_back(source().volume());
            // Both lists grow once a frame, so the same index means the same frame in each.
            playing.push_back(source().isPlaying());
        }
        return volumes;
    }
    std::vector<bool> playing;

    testing::ScreenHarness harness;
    SongPlayer* player = nullptr;
};

TEST_F(AudioUtilsTest, TheSongFadesToSilenceInAboutASecondAndPlaysOn) {
    source().setVolume(0.5);
    source().play();
    player->startSequence(AudioUtils::fadeOutAndNotStopClip(source()));
    // No frame has run since the sequence was started, so its first step is taken at once. From
    // the 0.5 set above, a fade that kept the old volume would fail here.
    EXPECT_GT(source().volume(), 0.9) << "the fade starts from full level, not from the volume before";
    const std::vector<double> volumes = volumesOverOneAndAHalfSeconds();
    for (std::size_t i = 1; i < volumes.size(); ++i) EXPECT_LE(volumes[i], volumes[i - 1]) << "frame " << i;
    // Index 29 is the volume after 30 frames, or 0.5 s, when the fade is about half done.
    EXPECT_GT(volumes[29], 0.3) << "still well audible after half a second";
    EXPECT_LE(volumes[63], 0.01) << "near silence after 1.05 s";
    EXPECT_GE(volumes.back(), 0.0);
    EXPECT_TRUE(source().isPlaying()) << "the song's clock must run on to the level's end";
    EXPECT_EQ(player->runningSequences(), 0u);
}

TEST_F(AudioUtilsTest, APreviewFadesToSilenceAndStops) {
    source().play();
    player->startSequence(AudioUtils::fadeOutAndStopPreview(source()));
    const std::vector<double> volumes = volumesOverOneAndAHalfSeconds();
    // Index 50 is the state after 51 frames, 0.85 s, shortly before the fade's end.
    EXPECT_TRUE(playing[50]) << "not stopped before the fade is done";
    EXPECT_GT(volumes[50], 0.0);
    EXPECT_EQ(volumes.back(), 0.0);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(source().time(), 0.0) << "stopped, not paused";
}

TEST_F(AudioUtilsTest, ASourceThatIsNotPlayingIsLeftAsItIs) {
    source().setVolume(0.7);
    player->startSequence(AudioUtils::fadeOutAndNotStopClip(source()));
    player->startSequence(AudioUtils::fadeOutAndStopPreview(source()));
    // The run is longer than a fade, so even a late change of volume would show.
    harness.runFor(1.5);
    EXPECT_EQ(source().volume(), 0.7);
    EXPECT_FALSE(source().isPlaying());
}

}  // namespace
}  // namespace beatfall
