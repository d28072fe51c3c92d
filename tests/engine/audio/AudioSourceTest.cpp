/*
 * Plays silent clips through a mixer that is advanced by hand and checks the position, state and
 * settings of its sources. Nothing moves between calls to advance, so each expected time follows
 * from the seconds advanced, the pitch and the clip's length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

constexpr int kRate = 44100;

// One channel of zero samples, rounded to whole frames: 10 s at 44100 Hz are 441000 samples.
std::shared_ptr<const AudioClip> silentClip(double seconds, int rate = kRate) {
    return std::make_shared<const AudioClip>("silence", 1, rate, std::vector<float>(std::llround(seconds * rate)));
}

// The headless backend: fixed steps of 1/60 s on the null device, where time() is the exact position.
class HeadlessSource : public ::testing::Test {
protected:
    void SetUp() override { source->setClip(silentClip(10)); }

    void steps(int count) {
        for (int i = 0; i < count; ++i) mixer.advance(kStep);
    }

    static constexpr double kStep = 1.0 / 60;
    // Must precede the source, which it creates. Members are destroyed in reverse, so the source
    // leaves while its mixer still exists.
    Mixer mixer;
    std::unique_ptr<AudioSource> source = mixer.createSource();
};

// 300 steps are 5 s, which at pitch 1.3 give 6.5 s. Another second at 0.5 brings 7.0, so a new
// pitch applies from then on and does not alter the time already played.
TEST_F(HeadlessSource, AdvancesBySecondsTimesPitch) {
    source->setPitch(1.3);
    source->play();
    steps(300);
    EXPECT_NEAR(source->time(), 300 * kStep * 1.3, 1e-9);
    source->setPitch(0.5);
    steps(60);
    EXPECT_NEAR(source->time(), 300 * kStep * 1.3 + 60 * kStep * 0.5, 1e-9);
}

TEST_F(HeadlessSource, PauseHoldsTheTimeAndPlayContinues) {
    source->play();
    steps(30);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    // Two seconds of mixer time that must not count.
    steps(120);
    EXPECT_NEAR(source->time(), 0.5, 1e-9);
    source->play();
    steps(30);
    EXPECT_NEAR(source->time(), 1.0, 1e-9);
}

TEST_F(HeadlessSource, StopRewindsAndStaysStill) {
    source->play();
    steps(90);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
    steps(30);
    EXPECT_EQ(source->time(), 0.0);
}

TEST_F(HeadlessSource, EndsAtTheClipEndAndPlayStartsOver) {
    source->play();
    // Overshoots the 10 s clip by half a second in one step, yet the position stops at exactly 10.
    // Playing again from there begins at 0.
    mixer.advance(10.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 10.0);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
}

TEST_F(HeadlessSource, LoopWrapsAndKeepsPlaying) {
    source->setLoop(true);
    source->play();
    // A single step across two loop ends: 23.25 less twice 10 leaves 3.25.
    mixer.advance(23.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 3.25, 1e-9);
}

TEST_F(HeadlessSource, SeekMovesTheClockAndClampsUnsafeValues) {
    testing::LogCapture log;
    source->play();
    source->setTime(4.0);
    steps(60);
    EXPECT_NEAR(source->time(), 5.0, 1e-9);

    struct Case {
        double requested;
        double expected;
    };
    // The order matters, because 2.5 comes last and is the value that the not-a-number request
    // below must leave in place.
    for (const Case& c : {Case{-3.0, 0.0}, Case{99.0, 10.0}, Case{INFINITY, 10.0}, Case{2.5, 2.5}}) {
        source->setTime(c.requested);
        EXPECT_DOUBLE_EQ(source->time(), c.expected) << c.requested;
    }
    source->setTime(NAN);
    EXPECT_DOUBLE_EQ(source->time(), 2.5);
    EXPECT_TRUE(log.contains("not a number"));
}

TEST_F(HeadlessSource, PitchAndVolumeAreClampedAndNanIsIgnored) {
    testing::LogCapture log;
    source->setPitch(-2);
    EXPECT_EQ(source->pitch(), 0.0);
    source->setPitch(1e9);
    EXPECT_EQ(source->pitch(), AudioSource::kMaxPitch);
    // Follows the clamp to the maximum, so an ignored value shows as an unchanged maximum.
    source->setPitch(NAN);
    EXPECT_EQ(source->pitch(), AudioSource::kMaxPitch);
    source->setVolume(3);
    EXPECT_EQ(source->volume(), 1.0);
    source->setVolume(-1);
    EXPECT_EQ(source->volume(), 0.0);
}

TEST_F(HeadlessSource, NewClipStopsAndRewinds) {
    source->play();
    steps(60);
    // Another sample rate as well as another length. Time is kept in seconds, so one second of
    // mixing must still advance it by 1.0.
    source->setClip(silentClip(3, 22050));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
    source->play();
    mixer.advance(1.0);
    EXPECT_NEAR(source->time(), 1.0, 1e-9);
}

TEST(AudioSourceWithoutClip, PlayDoesNothingAndSaysSo) {
    testing::LogCapture log;
    Mixer mixer;
    AudioSource source(mixer);
    source.play();
    mixer.advance(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);
    EXPECT_TRUE(log.contains("without a clip"));
}

TEST(AudioSourceMembership, JoinsAndLeavesItsMixerInEitherOrder) {
    auto mixer = std::make_unique<Mixer>();
    auto first = mixer->createSource();
    {
        // Joins in its constructor and leaves at the end of this block, while the mixer is alive.
        AudioSource second(*mixer);
        EXPECT_EQ(mixer->sourceCount(), 2u);
    }
    EXPECT_EQ(mixer->sourceCount(), 1u);
    first->setClip(silentClip(1));
    first->play();
    // The opposite order: the mixer goes first, while the source is playing.
    mixer.reset();
    // A source that outlives its mixer still answers; it simply no longer moves.
    first->setTime(0.5);
    EXPECT_DOUBLE_EQ(first->time(), 0.5);
    EXPECT_TRUE(first->isPlaying());
}

}  // namespace
}  // namespace beatfall
