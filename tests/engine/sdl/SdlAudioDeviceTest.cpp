/*
 * Checks that a mixer keeps correct time whether an SDL device pulls its sound or only frame
 * updates move it. One test records a generated sine through SDL's disk driver and measures the
 * length and tone of the samples in the file. The other makes opening fail and follows the
 * source's clock through update(). The driver is chosen by process-wide environment variables, so
 * each test sets them before open() and selects "dummy" again at its end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

// Both channels carry the same value, so a reader may look at either. One second at 48000 gives
// 48000 frames, or 96000 interleaved floats.
std::shared_ptr<const AudioClip> sine(double frequency, double seconds, int rate) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value =
            static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
        samples[2 * i] = value;
        samples[2 * i + 1] = value;
    }
    return std::make_shared<AudioClip>("sine", 2, rate, std::move(samples));
}

// A file that cannot be opened gives an empty vector, and trailing bytes too few for a float are
// dropped.
std::vector<float> readFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// SDL's disk driver writes what the device plays, in the obtained format, to a file; its timing is not real
// time, so the test waits for the mixer to finish the clip rather than for a clock.
TEST(SdlAudioDeviceTest, DiskDevicePlaysTheMixerAtPitchWithTheRightLengthAndFrequency) {
    testing::TempDir folder;
    const std::filesystem::path output = folder / "played.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    Mixer mixer;
    AudioSource source(mixer);
    const double clipSeconds = 1.0;
    source.setClip(sine(440, clipSeconds, 48000));
    // Pitch shortens the clip and raises its tone together: 1 / 1.3 is about 0.769 s, and 440 *
    // 1.3 is 572 Hz.
    source.setPitch(1.3);
    int rate = 0;
    {
        // The inner block destroys the device before the recording is read.
        SdlAudioDevice device(mixer);
        ASSERT_TRUE(device.open());
        rate = device.rate();
        EXPECT_NEAR(mixer.outputLatency(),
                    static_cast<double>(device.bufferFrames()) / rate + SdlAudioDevice::kLatencyAllowance, 1e-9);
        source.play();
        // The bound of 20000 waits, at least 20 s, turns a stuck mixer into a failure instead of a
        // hang.
        for (int waited = 0; source.isPlaying() && waited < 20000; ++waited) SDL_Delay(1);
        ASSERT_FALSE(source.isPlaying());
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::vector<float> samples = readFloats(output);
    ASSERT_GT(samples.size(), 2U);
    // These starting values make an all-silent recording fail the ASSERT_LT below.
    std::size_t first = samples.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        // Silence around the clip is trimmed. Quiet samples inside it do no harm, as only the
        // outermost loud frames count.
        if (std::abs(samples[i]) < 1e-4F) continue;
        first = std::min(first, i / 2);
        last = i / 2;
    }
    ASSERT_LT(first, last);
    const double playedSeconds = static_cast<double>(last - first + 1) / rate;
    EXPECT_NEAR(playedSeconds, clipSeconds / 1.3, 0.002);
    int crossings = 0;
    for (std::size_t frame = first + 1; frame <= last; ++frame) {
        // A sine changes sign twice a cycle, so about 880 changes in 0.769 s make 572 Hz.
        if ((samples[2 * frame - 2] < 0) != (samples[2 * frame] < 0)) ++crossings;
    }
    EXPECT_NEAR(crossings / 2.0 / playedSeconds, 440 * 1.3, 2.0);
}

TEST(SdlAudioDeviceTest, WithoutADeviceTheMixerStillMovesWithTheFrames) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::LogCapture log;
    Mixer mixer;
    AudioSource source(mixer);
    source.setClip(sine(440, 2.0, 48000));
    source.setPitch(1.5);
    source.play();
    SdlAudioDevice device(mixer);

    EXPECT_FALSE(device.open());
    EXPECT_TRUE(log.containsAtLeast(LogLevel::Warning));
    // The two updates add up to 0.75 s, which at pitch 1.5 is 1.125 s into the clip, short of its
    // 2 s end.
    device.update(0.5);
    device.update(0.25);
    EXPECT_NEAR(source.time(), 0.75 * 1.5, 1e-6);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace beatfall
