/*
 * Runs AudioLoad from a file and from bytes in memory, and checks that it ends with either a clip
 * or a reason. The tests poll for completion before they read the result, except the last, which
 * destroys loads without waiting. A short MP3 is encoded anew for each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "AudioSignals.h"
#include "engine/audio/Mp3Encoder.h"
#include "engine/audio/AudioLoad.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

// Polls like a sequence would, once per "frame", with a generous bound so a broken load fails instead of hanging.
bool finishes(const AudioLoad& load) {
    // At most 3000 sleeps of 5 ms, so about 15 seconds before giving up.
    for (int frame = 0; frame < 3000 && !load.isDone(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return load.isDone();
}

class AudioLoadTest : public ::testing::Test {
protected:
    void SetUp() override { Mp3Encoder::encodeToFile(testing::sineWave({440}, 0.5, 44100), {1, 44100, 96}, file); }

    // Must stay declared before the path below, whose initializer uses it.
    testing::TempDir dir;
    std::filesystem::path file = dir / "song.mp3";
};

TEST_F(AudioLoadTest, FileLoadCompletesWithTheClip) {
    AudioLoad load(file);
    ASSERT_TRUE(finishes(load));
    ASSERT_NE(load.clip(), nullptr) << load.error();
    EXPECT_EQ(load.error(), "");
    // One MP3 frame at 44100 Hz is 1152 samples, about 26 ms, so a millisecond's tolerance leaves
    // no room for a frame of encoder padding.
    EXPECT_NEAR(load.clip()->lengthSeconds(), 0.5, 0.001);
}

TEST_F(AudioLoadTest, BytesLoadCompletesWithTheClip) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    AudioLoad load(std::move(bytes), "Musics/2");
    ASSERT_TRUE(finishes(load));
    ASSERT_NE(load.clip(), nullptr) << load.error();
    EXPECT_EQ(load.clip()->name(), "Musics/2");
}

TEST_F(AudioLoadTest, FailureCompletesWithTheReason) {
    testing::LogCapture log;
    // The start of a web page, as a download may bring in place of a song.
    AudioLoad load(std::vector<unsigned char>{'<', 'h', 't', 'm', 'l', '>'}, "Musics/3");
    ASSERT_TRUE(finishes(load));
    EXPECT_EQ(load.clip(), nullptr);
    EXPECT_NE(load.error().find("Musics/3: not an MP3 stream"), std::string::npos) << load.error();
}

// Leaving a screen destroys its loads mid-decode: that cancels quietly, with nothing left running.
TEST_F(AudioLoadTest, DestroyingBeforeCompletionIsSafeAndQuiet) {
    // Twenty seconds of stereo, so that decoding is likely still under way when each load is
    // destroyed at the end of its loop pass.
    const auto longFile = dir / "long.mp3";
    Mp3Encoder::encodeToFile(testing::sineWave({440, 440}, 20.0, 44100), {2, 44100, 128}, longFile);
    testing::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        AudioLoad load(longFile);
    }
    EXPECT_FALSE(log.containsAtLeast(LogLevel::Warning));
}

}  // namespace
}  // namespace beatfall
