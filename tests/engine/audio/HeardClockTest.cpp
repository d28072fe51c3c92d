#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

namespace beatfall {
namespace {

constexpr int kOutputRate = 48000;
constexpr int kBuffer = 480;  // 10 ms
constexpr double kBufferSeconds = static_cast<double>(kBuffer) / kOutputRate;
constexpr double kLatency = 0.030;
// The song's time is written into its samples: left sin, right cos of a slow turn, so that the clip time of any
// rendered frame can be read back from the output (whatever the resampler's gain) to within microseconds.
constexpr double kTurnHz = 0.25;
constexpr double kSongSeconds = 40;

std::shared_ptr<const AudioClip> timeCodedSong(int rate) {
    const auto frames = static_cast<std::size_t>(kSongSeconds * rate);
    std::vector<float> samples(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = 2 * std::numbers::pi * kTurnHz * static_cast<double>(i) / rate;
        samples[2 * i] = 0.5f * static_cast<float>(std::sin(phase));
        samples[2 * i + 1] = 0.5f * static_cast<float>(std::cos(phase));
    }
    return std::make_shared<const AudioClip>("timecode", 2, rate, std::move(samples));
}

struct ClockCase {
    int clipRate;
    double pitch;
    double changedPitch;  // set while the song plays, then at the start of a new step
};

// The real mixer on a simulated device (callbacks ±2 ms off a steady 10 ms pace, 30 ms to the listener) playing a
// time-coded song. At random instants the song clock is read and compared with the clip time of the output frame
// the listener hears at that instant, read from the rendered samples.
class HeardClock : public ::testing::TestWithParam<ClockCase> {
protected:
    void SetUp() override {
        mixer.setOutputLatency(kLatency);
        source->setClip(timeCodedSong(GetParam().clipRate));
        source->setPitch(GetParam().pitch);
    }

    // Plays `seconds` of callbacks and checks the clock three times between each two.
    void play(double seconds) {
        const int last = buffer + static_cast<int>(std::lround(seconds / kBufferSeconds));
        for (; buffer < last; ++buffer) {
            now = std::max(now, start + buffer * kBufferSeconds + jitter(random));
            output.resize(output.size() + 2 * kBuffer);
            mixer.render(output.data() + output.size() - 2 * kBuffer, kBuffer, kOutputRate);
            const double nextCallback = start + (buffer + 1) * kBufferSeconds - 0.002;
            for (int i = 0; i < 3; ++i) {
                now += within(random) * std::max(0.0, nextCallback - now) / 3;
                check();
            }
        }
    }

    // From here on, the frames heard are those rendered after this instant (a resume or a seek: until then the
    // listener still hears what was handed to the device before).
    void restartsHere() { firstFrameOfRun = static_cast<double>(buffer) * kBuffer; }

    void check() {
        const double time = source->time();
        ASSERT_GE(time, previous) << "backwards at buffer " << buffer;
        previous = time;
        const double heardFrame = (now - start - kLatency) * kOutputRate;
        if (!source->isPlaying() || heardFrame < firstFrameOfRun || now - start < 0.25) return;
        const auto frame = static_cast<std::size_t>(heardFrame);
        const double fraction = heardFrame - static_cast<double>(frame);
        const auto at = [&](int channel) {
            return output[2 * frame + channel] * (1 - fraction) + output[2 * frame + 2 + channel] * fraction;
        };
        // The clip time heard, as the turn nearest the clock's.
        const double period = 1 / kTurnHz;
        const double heardPhase = std::atan2(at(0), at(1)) / (2 * std::numbers::pi) * period;
        const double heard = heardPhase + period * std::round((time - heardPhase) / period);
        worst = std::max(worst, std::abs(time - heard));
        ++checks;
    }

    double now = 1000.0;
    double start = 1000.0;
    int buffer = 0;
    double firstFrameOfRun = 0;
    double previous = 0;
    double worst = 0;
    int checks = 0;
    std::mt19937 random{20240611};
    std::uniform_real_distribution<double> jitter{-0.002, 0.002};
    std::uniform_real_distribution<double> within{0.0, 1.0};
    Mixer mixer{[this] { return now; }};
    std::unique_ptr<AudioSource> source = mixer.createSource();
    std::vector<float> output;
};

TEST_P(HeardClock, StaysWithinAMillisecondOfTheOutputThroughPauseSeekAndPitchChanges) {
    source->play();
    play(3);
    source->pause();
    play(0.5);
    source->play();
    restartsHere();
    play(2);
    source->setTime(20.25);
    restartsHere();
    play(2);
    // Between two callbacks, while the song plays: the converter glides to the new pitch over the next buffer.
    now += 0.004;
    source->setPitch(GetParam().changedPitch);
    play(2);
    // The start of a step: stop, the step's pitch, play from the start.
    source->stop();
    previous = 0;
    source->setPitch(GetParam().pitch);
    source->play();
    restartsHere();
    play(2);

    EXPECT_GT(checks, 2500);
    EXPECT_LT(worst, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Pitches, HeardClock,
                         ::testing::Values(ClockCase{44100, 1.0, 1.3}, ClockCase{44100, 1.3, 1.9},
                                           ClockCase{44100, 1.9, 1.3},
                                           // At the device's rate and pitch 1 the song is copied through until
                                           // the pitch changes.
                                           ClockCase{48000, 1.0, 1.9}));

}  // namespace
}  // namespace beatfall
