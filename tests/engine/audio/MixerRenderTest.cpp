/*
 * Renders known tones through a Mixer and checks what comes out: frequency, level, length and
 * silence. A test builds its clips, attaches them to sources made by the mixer, starts them and
 * pulls interleaved stereo output, through renderFor or by calling render directly; rendering is
 * what moves a source's time on. Mixers are local to a test or to one case of it, so no playing
 * position or volume carries over to the next. The last part measures peaks to check the group
 * volumes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioSignals.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

namespace beatfall {
namespace {

using testing::channelOf;
using testing::measuredFrequency;
using testing::sineWave;
using testing::soundingFrames;

constexpr int kOutputRate = 48000;
constexpr int kBuffer = 480;

// Takes one frequency per channel, so {300, 500} gives a stereo clip. The channel count is read
// before the vector is moved from.
std::shared_ptr<const AudioClip> clipOf(std::vector<double> frequencies, double seconds, int rate, float amplitude) {
    const int channels = static_cast<int>(frequencies.size());
    return std::make_shared<const AudioClip>("tone", channels, rate,
                                             sineWave(std::move(frequencies), seconds, rate, amplitude));
}

// Renders in device-sized buffers, as the sound device's callback would, and returns everything.
std::vector<float> renderFor(Mixer& mixer, double seconds) {
    // Rounds up to whole buffers, so the result can run longer than asked: 0.25 s is 25 buffers,
    // 12000 frames, 24000 floats. A second call on the same mixer carries on where the first one
    // ended.
    const int buffers = static_cast<int>(std::ceil(seconds * kOutputRate / kBuffer));
    std::vector<float> out(static_cast<std::size_t>(buffers) * kBuffer * 2);
    for (int i = 0; i < buffers; ++i)
        mixer.render(out.data() + static_cast<std::size_t>(i) * kBuffer * 2, kBuffer, kOutputRate);
    return out;
}

class MixerPitch : public ::testing::TestWithParam<int> {};

// A 440 Hz clip at 44.1 kHz played at pitch 1.3: the rate conversion to the device's rate and the pitch together.
TEST_P(MixerPitch, RaisesTheFrequencyAndShortensTheSong) {
    const int outputRate = GetParam();
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(clipOf({440}, 1.0, 44100, 0.5f));
    source->setPitch(1.3);
    source->play();
    std::vector<float> out(2 * static_cast<std::size_t>(outputRate));
    // The last buffer is cut short when the rate is not a multiple of 480: at 22050 Hz, 45 full
    // buffers leave 450 frames. A full one would write past the end of the vector.
    for (int first = 0; first < outputRate; first += kBuffer) {
        mixer.render(out.data() + 2 * first, std::min(kBuffer, outputRate - first), outputRate);
    }

    const auto left = channelOf(out, 2, 0);
    EXPECT_EQ(left, channelOf(out, 2, 1)) << "a mono clip plays on both channels";
    const std::size_t sounding = soundingFrames(out, 2);
    // The clip lasts 1 / 1.3 = 0.769 s, about 36923 of 48000 frames, and the rest is silence. The
    // frequency is therefore measured on the sounding part only, where 440 Hz becomes 440 × 1.3 =
    // 572 Hz.
    EXPECT_NEAR(static_cast<double>(sounding) / outputRate, 1.0 / 1.3, 2.0 / outputRate);
    EXPECT_NEAR(measuredFrequency(std::span(left).first(sounding), outputRate), 572.0, 0.5);
    EXPECT_FALSE(source->isPlaying());
    // Time is counted in the clip's own seconds, so a finished source reads the clip's full length
    // and not the 0.769 s it took to play.
    EXPECT_DOUBLE_EQ(source->time(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(DeviceRates, MixerPitch, ::testing::Values(48000, 44100, 22050));

// The band-limited resampler reproduces a sine in its passband almost exactly: once the filter has passed the
// clip's abrupt start (its first millisecond), no sample strays from the ideal waveform at its instant. Linear
// interpolation strays by up to 1e-3 here.
TEST(MixerRender, ResampledSamplesFollowTheWaveform) {
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(clipOf({220}, 0.5, 44100, 0.5f));
    source->setPitch(0.77);
    source->play();
    std::vector<float> out(2 * 4800);
    mixer.render(out.data(), 4800, kOutputRate);
    double worst = 0;
    // Starts at frame 48, one millisecond in. Frame i falls at clip time i × 0.77 / 48000, so the
    // 4800 frames reach only 0.077 s into the 0.5 s clip and its end stays out of the comparison.
    for (int i = kOutputRate / 1000; i < 4800; ++i) {
        const double clipSeconds = i * 0.77 / kOutputRate;
        const double ideal = 0.5 * std::sin(2 * std::numbers::pi * 220 * clipSeconds);
        worst = std::max(worst, std::abs(out[2 * i] - ideal));
    }
    EXPECT_LT(worst, 1e-5);
}

TEST(MixerRender, StereoKeepsItsChannelsAndVolumeScales) {
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(clipOf({300, 500}, 0.5, kOutputRate, 0.8f));
    source->setVolume(0.5);
    source->play();
    const auto out = renderFor(mixer, 0.25);
    const auto left = channelOf(out, 2, 0);
    const auto right = channelOf(out, 2, 1);
    EXPECT_NEAR(measuredFrequency(left, kOutputRate), 300, 0.5);
    EXPECT_NEAR(measuredFrequency(right, kOutputRate), 500, 0.5);
    // The clip's amplitude times the source's volume: 0.8 × 0.5 = 0.4.
    EXPECT_NEAR(*std::max_element(left.begin(), left.end()), 0.4, 1e-3);
}

// Two sources sum sample by sample: what each gives alone, added.
TEST(MixerRender, TwoSourcesMix) {
    auto low = clipOf({200}, 0.3, 44100, 0.3f);
    auto high = clipOf({700, 710}, 0.2, 32000, 0.3f);
    // A fresh mixer for each run starts both sources at zero, so the three renders line up frame
    // by frame. The peaks add up to about 0.3 + 0.3 = 0.6, well under full scale, where limiting
    // would break the plain sum.
    const auto renderOf = [&](bool withLow, bool withHigh) {
        Mixer mixer;
        auto a = mixer.createSource();
        auto b = mixer.createSource();
        a->setClip(low);
        b->setClip(high);
        b->setPitch(1.1);
        if (withLow) a->play();
        if (withHigh) b->play();
        return renderFor(mixer, 0.3);
    };
    const auto lowAlone = renderOf(true, false);
    const auto highAlone = renderOf(false, true);
    const auto both = renderOf(true, true);
    for (std::size_t i = 0; i < both.size(); ++i) ASSERT_NEAR(both[i], lowAlone[i] + highAlone[i], 1e-6) << i;
    // The low clip sounds for 0.3 s, the high one for 0.2 / 1.1 = 0.18 s, so part of the mix has
    // one source already finished.
    EXPECT_GT(soundingFrames(lowAlone, 2), soundingFrames(highAlone, 2));
}

TEST(MixerRender, LoudMixIsLimitedToFullScale) {
    Mixer mixer;
    auto clip = std::make_shared<const AudioClip>("loud", 1, kOutputRate, std::vector<float>(4800, 0.7f));
    auto a = mixer.createSource();
    auto b = mixer.createSource();
    a->setClip(clip);
    b->setClip(clip);
    a->play();
    b->play();
    std::vector<float> out(2 * kBuffer);
    mixer.render(out.data(), kBuffer, kOutputRate);
    // The sum is 0.7 + 0.7 = 1.4, held at exactly 1. Index 100 is the left sample of frame 50.
    EXPECT_EQ(out[100], 1.0f);
}

// A looping clip plays on through its end without a gap: the output continues the waveform.
TEST(MixerRender, LoopPlaysThroughTheEnd) {
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(clipOf({480}, 0.1, kOutputRate, 0.5f));  // exactly 48 periods, so the loop is seamless
    source->setLoop(true);
    source->play();
    // 0.35 s is three and a half passes of the 0.1 s clip, so the output crosses the loop point
    // three times.
    const auto out = renderFor(mixer, 0.35);
    const auto left = channelOf(out, 2, 0);
    EXPECT_EQ(soundingFrames(out, 2), left.size());
    EXPECT_NEAR(measuredFrequency(left, kOutputRate), 480, 0.5);
    EXPECT_TRUE(source->isPlaying());
}

TEST(MixerRender, PausedAndStoppedSourcesAreSilent) {
    Mixer mixer;
    auto paused = mixer.createSource();
    auto stopped = mixer.createSource();
    auto clip = clipOf({440}, 1.0, kOutputRate, 0.5f);
    paused->setClip(clip);
    stopped->setClip(clip);
    paused->play();
    stopped->play();
    // Gets both sources sounding first; this output is dropped. The next render must then be
    // silent from its first frame, with no tail left over.
    renderFor(mixer, 0.1);
    paused->pause();
    stopped->stop();
    const auto out = renderFor(mixer, 0.1);
    EXPECT_EQ(soundingFrames(out, 2), 0u);
}

TEST(MixerRender, EmptyOrBadBuffersAreHarmless) {
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(clipOf({440}, 1.0, kOutputRate, 0.5f));
    source->play();
    mixer.render(nullptr, kBuffer, kOutputRate);
    // The 9 is a marker: it must survive a render of zero frames, and be overwritten with silence
    // by the render at rate 0.
    std::vector<float> out(2 * kBuffer, 9.0f);
    mixer.render(out.data(), 0, kOutputRate);
    EXPECT_EQ(out[0], 9.0f);
    mixer.render(out.data(), kBuffer, 0);
    EXPECT_EQ(soundingFrames(out, 2), 0u) << "a device without a rate gets silence";
    mixer.advance(0);
    // None of the calls above produced sound, so none of them may have moved the song on.
    EXPECT_EQ(source->time(), 0.0);
}

}  // namespace
}  // namespace beatfall

namespace beatfall {
namespace {

float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

// The player's music and effects volumes scale each group's sources, on top of their own volume, and only theirs.
TEST(MixerGroupVolume, ScalesOnlyTheSourcesOfItsGroup) {
    struct Case {
        double music;
        double effects;
        float songPeak;
        float clickPeak;
    };
    // The song peaks at 0.5 (clip) × 0.5 (source) × the music volume, so 0.2 gives 0.05; the click
    // at 0.5 × 1 × the effects volume. Volumes are held to 0 to 1: -3 counts as 0 and 7 as 1.
    for (const Case& wanted : {Case{1, 1, 0.25F, 0.5F}, Case{0.2, 1, 0.05F, 0.5F}, Case{1, 0, 0.25F, 0},
                               Case{-3, 7, 0, 0.5F}}) {
        SCOPED_TRACE(::testing::Message() << wanted.music << " " << wanted.effects);
        // Only one group plays at a time, so the measured peak belongs to it alone and shows
        // whether the other group's volume leaked in.
        for (const SoundGroup playing : {SoundGroup::Music, SoundGroup::Effects}) {
            Mixer mixer;
            mixer.setGroupVolume(SoundGroup::Music, wanted.music);
            mixer.setGroupVolume(SoundGroup::Effects, wanted.effects);
            auto source = mixer.createSource();
            EXPECT_EQ(source->group(), SoundGroup::Effects) << "a new source is an effect";
            source->setGroup(playing);
            source->setVolume(playing == SoundGroup::Music ? 0.5 : 1.0);
            source->setClip(clipOf({440}, 0.2, kOutputRate, 0.5f));
            source->play();
            const float wantedPeak = playing == SoundGroup::Music ? wanted.songPeak : wanted.clickPeak;
            EXPECT_NEAR(peakOf(renderFor(mixer, 0.1)), wantedPeak, 0.01F);
        }
    }
}

}  // namespace
}  // namespace beatfall
