#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

constexpr int kOutputRate = 48000;
constexpr int kBuffer = 480;  // 10 ms
constexpr double kBufferSeconds = static_cast<double>(kBuffer) / kOutputRate;
constexpr double kLatency = 0.030;

// A sound device on a simulated counter. The device's own clock is steady: buffer k is due at k × 10 ms and its
// first frame reaches the listener one latency later. The callback that fills it runs up to ±2 ms off that
// instant, as a real scheduler would run it.
class SimulatedDevice : public ::testing::Test {
protected:
    void SetUp() override {
        mixer.setOutputLatency(kLatency);
        source->setClip(std::make_shared<const AudioClip>("song", 1, 24000, std::vector<float>(24000 * 80)));
    }

    double dueInstant(int buffer) const { return start + buffer * kBufferSeconds; }
    double callbackInstant(int buffer) { return dueInstant(buffer) + jitter(random); }

    // Runs buffer `buffer`'s callback at its jittered instant.
    void callback(int buffer) {
        now = std::max(now, callbackInstant(buffer));
        mixer.render(output.data(), kBuffer, kOutputRate);
    }

    // What the listener hears at `instant` of a song that started playing with buffer `firstBuffer`.
    double heardAt(double instant, int firstBuffer, double pitch) const {
        return std::max(0.0, instant - dueInstant(firstBuffer) - kLatency) * pitch;
    }

    double now = 1000.0;
    double start = 1000.0;
    std::mt19937 random{20240611};
    std::uniform_real_distribution<double> jitter{-0.002, 0.002};
    Mixer mixer{[this] { return now; }};
    std::unique_ptr<AudioSource> source = mixer.createSource();
    std::vector<float> output = std::vector<float>(2 * kBuffer);
};

// Sixty seconds of jittered callbacks at pitch 1.3, with the clock read at random instants in between.
TEST_F(SimulatedDevice, ClockIsMonotonicAndWithinAMillisecondOfWhatIsHeard) {
    source->setPitch(1.3);
    source->play();
    std::uniform_real_distribution<double> within(0.0, 1.0);
    double previous = 0;
    double worstAfterSettling = 0;
    int samples = 0;
    const int buffers = static_cast<int>(60 / kBufferSeconds);
    for (int buffer = 0; buffer < buffers; ++buffer) {
        callback(buffer);
        const double renderedSeconds = (buffer + 1) * kBufferSeconds * 1.3;
        const double nextCallback = dueInstant(buffer + 1) - 0.002;
        for (int i = 0; i < 3; ++i) {
            now += within(random) * std::max(0.0, nextCallback - now) / 3;
            const double time = source->time();
            ASSERT_GE(time, previous) << "backwards at buffer " << buffer;
            ASSERT_LE(time, renderedSeconds + 1e-9) << "ahead of the rendered frames at buffer " << buffer;
            previous = time;
            if (now - start > 0.25) {
                worstAfterSettling = std::max(worstAfterSettling, std::abs(time - heardAt(now, 0, 1.3)));
                ++samples;
            }
        }
    }
    EXPECT_GT(samples, 15000);
    EXPECT_LT(worstAfterSettling, 0.001);
    EXPECT_NEAR(source->time(), 60 * 1.3 - kLatency * 1.3, 0.011 * 1.3);
}

TEST_F(SimulatedDevice, TimeWaitsForTheLatencyBeforeMoving) {
    source->play();
    for (int buffer = 0; buffer < 3; ++buffer) {
        callback(buffer);
        now += 0.005;
        EXPECT_EQ(source->time(), 0.0) << "nothing has reached the listener yet at buffer " << buffer;
    }
    for (int buffer = 3; buffer < 50; ++buffer) callback(buffer);
    now = dueInstant(50) - 0.001;
    EXPECT_NEAR(source->time(), heardAt(now, 0, 1.0), 0.0025);
}

TEST_F(SimulatedDevice, OffsetIsAddedToTheHeardTime) {
    source->play();
    for (int buffer = 0; buffer < 200; ++buffer) callback(buffer);
    now += 0.004;
    const double plain = source->time();
    mixer.setAudioOffsetMs(25);
    EXPECT_NEAR(source->time() - plain, 0.025, 1e-9);
    EXPECT_EQ(mixer.audioOffsetMs(), 25);
}

// Without a device the clock is the exact position moved by the offset all the same, so a player's calibration counts
// on every backend; it holds where it stood when paused and never goes below it.
TEST(NullDeviceClock, OffsetMovesTheExactPosition) {
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(std::make_shared<const AudioClip>("song", 1, 8000, std::vector<float>(8000 * 10)));
    mixer.setAudioOffsetMs(25);
    source->play();
    mixer.advance(1.0);
    EXPECT_NEAR(source->time(), 1.025, 1e-9);
    source->pause();
    mixer.advance(1.0);
    EXPECT_NEAR(source->time(), 1.025, 1e-9);
    source->play();
    mixer.advance(0.5);
    EXPECT_NEAR(source->time(), 1.525, 1e-9);

    source->stop();
    mixer.setAudioOffsetMs(-25);
    source->play();
    mixer.advance(0.010);
    EXPECT_EQ(source->time(), 0.0) << "the clock waits at the start until the song has played the offset";
    mixer.advance(0.040);
    EXPECT_NEAR(source->time(), 0.025, 1e-9);
}

TEST(MixerSettings, AudioOffsetComesFromTheSettings) {
    testing::LogCapture log;
    Mixer mixer;
    mixer.applySettings(Settings::fromJsonText(R"({"audioOffsetMs": -12.5})", "test"));
    EXPECT_EQ(mixer.audioOffsetMs(), -12.5);
    mixer.applySettings(Settings::fromJsonText(R"({"audioOffsetMs": "soon"})", "test"));
    EXPECT_EQ(mixer.audioOffsetMs(), -12.5);
    EXPECT_TRUE(log.contains("audioOffsetMs is not a number"));
    mixer.applySettings(Settings::fromJsonText(R"({})", "test"));
    EXPECT_EQ(mixer.audioOffsetMs(), -12.5);
}

TEST_F(SimulatedDevice, PauseHoldsTheClockWhileTheDeviceRunsOn) {
    source->play();
    for (int buffer = 0; buffer < 100; ++buffer) callback(buffer);
    now += 0.003;
    source->pause();
    const double held = source->time();
    for (int buffer = 100; buffer < 200; ++buffer) {
        callback(buffer);
        ASSERT_EQ(source->time(), held);
    }
    source->play();
    double previous = held;
    for (int buffer = 200; buffer < 300; ++buffer) {
        callback(buffer);
        now += 0.004;
        ASSERT_GE(source->time(), previous);
        previous = source->time();
    }
    // The frames handed to the device before the pause played out during it; the song goes on after them, one
    // latency after the first new buffer.
    EXPECT_GT(100 * kBufferSeconds, held);
    EXPECT_NEAR(previous, 100 * kBufferSeconds + heardAt(now, 200, 1.0), 0.0025);
}

TEST_F(SimulatedDevice, SeekRestartsTheClockAtTheNewPosition) {
    source->play();
    for (int buffer = 0; buffer < 100; ++buffer) callback(buffer);
    source->setTime(30.0);
    EXPECT_EQ(source->time(), 30.0);
    for (int buffer = 100; buffer < 200; ++buffer) {
        callback(buffer);
        ASSERT_GE(source->time(), 30.0);
    }
    now = dueInstant(200) - 0.001;
    EXPECT_NEAR(source->time(), 30.0 + heardAt(now, 100, 1.0), 0.0025);
}

// When the device stops asking for audio, the clock stops where the rendered frames end.
TEST_F(SimulatedDevice, StalledDeviceNeverRunsAheadOfTheOutput) {
    source->play();
    for (int buffer = 0; buffer < 100; ++buffer) callback(buffer);
    now += 5.0;
    EXPECT_NEAR(source->time(), 100 * kBufferSeconds - kLatency, 1e-9);
}

TEST_F(SimulatedDevice, SongEndStopsTheSourceAtItsLength) {
    source->setTime(79.9);
    source->play();
    for (int buffer = 0; buffer < 20; ++buffer) callback(buffer);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 80.0);
}

TEST_F(SimulatedDevice, LoopingSongClockWrapsWithTheAudio) {
    source->setClip(std::make_shared<const AudioClip>("bar", 1, 24000, std::vector<float>(24000)));
    source->setLoop(true);
    source->play();
    for (int buffer = 0; buffer < 250; ++buffer) callback(buffer);
    now = dueInstant(250) - 0.001;
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), std::fmod(heardAt(now, 0, 1.0), 1.0), 0.0025);
}

// Switching to the null device gives the exact position again.
TEST_F(SimulatedDevice, AdvanceAfterRenderIsExact) {
    source->play();
    for (int buffer = 0; buffer < 10; ++buffer) callback(buffer);
    mixer.advance(0.5);
    EXPECT_NEAR(source->time(), 10 * kBufferSeconds + 0.5, 1e-9);
}

}  // namespace
}  // namespace beatfall
